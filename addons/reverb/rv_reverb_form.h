#pragma once
// The editors of the console's three branded reverbs, hall, room and plate:
// one design on three form files. Each shows the reverb as a graph whose
// handles change the ten reverb parameters, over a grid of the graph's time
// span; a zoom menu (with steps and auto zoom) picks the span; a mix fader,
// the meters of the unit's rack return and a panel of the ten parameters as
// text sliders that slides open from the top. Every control is bound to the
// effect unit the hosting effect window shows (instance FE).

#include "addons/shared/effect/sh_effect_editor.h"

#include <QPointer>

#include "widgets/controls/wdg_frames.h"

class CAnimMenu_qarn3;
class CPixmapMeter_qarn3;
class CPixmapSwitcher_qarn3;
class CPullDownMenu_qarn3;
class CReverbGraph_qarn3;
class CTextSlider_qarn3;

// What tells the three reverb forms apart.
struct TReverbVariant_qarn3 {
    const char* className; // the form's class, the context of its title
    const char* form; // the form file
    const char* prefix; // of the controls' object names, "largeHall"
    const char* meterPrefix; // of the meters' object names, "SpireHall"
    const char* title; // translated in the context of the form's class
    int startZoom; // the zoom index (time span) a new window shows
};

class CReverbForm_qarn3 : public CEffectModelForm_qarn3 {
    Q_OBJECT
public:
    static constexpr int kWidth = 530, kHeight = 450;
    // The parameter whose change refreshes the reverb time's text.
    static constexpr int kRoomSizeParameter = 6;

    CReverbForm_qarn3(const TReverbVariant_qarn3& variant, QWidget* parent, const char* name, Qt::WindowFlags flags);

    // Whether the parameter panel is fully open.
    virtual bool isMenuOpen() const;

    const TReverbVariant_qarn3& variant() const { return m_variant; }
    // A control by its name after the form's prefix ("Graph", "ParamDecay").
    QWidget* part(const char* suffix) const;
    CReverbGraph_qarn3* graph() const;
    CPullDownMenu_qarn3* zoomMenu() const;
    CAnimMenu_qarn3* panelMenu() const;
    QWidget* parameterFrame() const;
    CPixmapSwitcher_qarn3* openCloseLabel() const;
    CTextSlider_qarn3* reverbTimeSlider() const;
    CPixmapMeter_qarn3* meter(char side) const; // 'L' or 'R'
    // The notifier of the room size, made at the attach (a child of the form).
    CSimpleNotifier_qarn3* roomSizeNotifier() const { return m_roomSize; }

public slots:
    // Watches the room size and opens the parameter panel without sliding.
    void postInitialize(IMemAPI* model);
    void init();
    // The reverb time's text depends on the room size: it is read again.
    void RSizeChanged(int);
    // Opens (non-zero) or closes (zero) the panel without sliding.
    void setMenuStatus(int open);
    // The open/close label shows "close" from the start of opening until the
    // panel is closed again.
    void menuStateChanged();
    void languageChange();
    // Gives the graph the grid of the zoom's time span as its background.
    void showGridFrame();

private:
    void connectControls();

    const TReverbVariant_qarn3& m_variant;
    QPointer<CSimpleNotifier_qarn3> m_roomSize;
};

// The hall, room and plate forms.
class reverbEffect : public CReverbForm_qarn3 {
    Q_OBJECT
public:
    explicit reverbEffect(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
};

class reverbRoomEffect : public CReverbForm_qarn3 {
    Q_OBJECT
public:
    explicit reverbRoomEffect(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
};

class reverbPlateEffect : public CReverbForm_qarn3 {
    Q_OBJECT
public:
    explicit reverbPlateEffect(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
};
