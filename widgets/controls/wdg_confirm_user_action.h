#pragma once
// NS_Utilities::IConfirmUserAction: a question put to the user before a
// selection is committed (the patch confirmations implement it).

class QObject;

namespace NS_Utilities {

class IConfirmUserAction {
public:
    virtual ~IConfirmUserAction() = default;
    // 0 lets the change go on; 0x80000008 cancels it.
    virtual long confirmUserAction(QObject* sender, int currentValue, int newValue) = 0;
};

} // namespace NS_Utilities
