// Undo buffers: snapshots, undo and redo, the list limits, the mouse gestures.

#include <QBuffer>
#include <QDataStream>
#include <QMouseEvent>
#include <QWidget>

#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"

namespace {

// A bare control for these tests. It paints nothing and adds only an address and the reset step;
// the undo calls and the mouse presses reach it through its widget and proxy bases.
class Knob : public QWidget, public TMemProxy_qarn3 {
public:
    explicit Knob(const QString& address) { setNamedAddress(address); }
    // Defaults reach the model as the controls' value-change handlers write them.
    void process(const quint8*, int type, quint32) override
    {
        // Must come first, since the lines below go through m_memAPI.
        if (!memAPIReady())
            return;
        if (type == kProcessResetDefault) {
            const int v = m_memAPI->MAPI_getDefault(m_element, m_parameter, m_channel, 0, nullptr);
            m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, v, MAPI_ALL_CLIENTS, 1);
        }
    }
};

// Delivers the press with sendEvent, which returns after the widget has handled it. So the model
// can be checked on the next line, and the event may live on the stack.
void press(QWidget* w, Qt::KeyboardModifiers mods)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(MemFixture, UndoAndRedoRoundTrip)
{
    Knob knob(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&knob, 2);
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 2, 100, MAPI_ALL_CLIENTS, 1);
    // The snapshot holds 100, as it is taken before the write of 700. Nothing here saves 700, so
    // the redo below can bring it back only if the undo itself recorded the value it replaced.
    ASSERT_EQ(model->MAPI_save4undo(&knob), 0);
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 2, 700, MAPI_ALL_CLIENTS, 1);
    EXPECT_EQ(model->MAPI_performUndoRedo(false), E_FAIL); // nothing to redo
    ASSERT_EQ(model->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 2, 0, nullptr), 100);
    EXPECT_EQ(model->undoCount(), 0);
    EXPECT_EQ(model->redoCount(), 1);
    ASSERT_EQ(model->MAPI_performUndoRedo(false), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 2, 0, nullptr), 700);
    EXPECT_EQ(model->undoCount(), 1);
    EXPECT_EQ(model->redoCount(), 0);
    // The replayed values are sent to the console.
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 2, MAPI_CONSOLE_CLIENT, false), 0);
    // A second undo works without a new save because the redo put 100 back on the undo list.
    ASSERT_EQ(model->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 2, 0, nullptr), 100);
    EXPECT_EQ(model->MAPI_performUndoRedo(true), E_FAIL);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 2, 0, nullptr), 100);
}

TEST_F(MemFixture, UndoListLimitsAndDuplicates)
{
    Knob knob(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&knob, 0);
    model->MAPI_save4undo(&knob);
    model->MAPI_save4undo(&knob);
    EXPECT_EQ(model->undoCount(), 1); // the same snapshot twice is kept once
    for (int i = 0; i < 1100; ++i) {
        QBuffer* b = model->MAPI_createUndoObject();
        b->open(QIODevice::WriteOnly);
        QDataStream s(b);
        // The changing value i makes each record differ from the one before; equal ones would be
        // dropped as duplicates. With the snapshot above, 1101 records are offered and 1024 stay.
        TParamInfoWriter_qarn3(TParamInfo {ElemIdx::kInputFader, 0, 0, i}, s);
        b->close();
        model->MAPI_pushUndoObject(b);
    }
    EXPECT_EQ(model->undoCount(), 1024);
    model->MAPI_flushUndoBuffers();
    EXPECT_EQ(model->undoCount(), 0);
    model->MAPI_save4undo(&knob);
    // Flips between 0 and 1 because a write of the value already stored does nothing and would
    // leave the lists alone.
    model->MAPI_setValue(ElemIdx::kInputEQ, 0, 0, model->MAPI_getValue(ElemIdx::kInputEQ, 0, 0, 0, nullptr) ? 0 : 1,
                         MAPI_ALL_CLIENTS, 1);
    EXPECT_EQ(model->undoCount(), 0); // kEQFlat empties the lists
}

TEST_F(MemFixture, ControlClickResetsToDefaultAfterASnapshot)
{
    Knob knob(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&knob, 1);
    const int def = model->MAPI_getDefault(ElemIdx::kInputFader, 0, 1, 0, nullptr);
    // The start value must differ from the default, or the reset would not show: a default of 10
    // gives 11, any other gives 10.
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 1, def == 10 ? 11 : 10, MAPI_ALL_CLIENTS, 1);
    const int before = model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr);
    press(&knob, Qt::NoModifier);
    EXPECT_EQ(model->undoCount(), 1);
    // This press ends in Knob::process, which writes the default. No write lies between the two
    // presses, so the undo below returns to the value held at the first.
    press(&knob, Qt::ControlModifier);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), def);
    ASSERT_EQ(model->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), before);
    // The value is back at its start, which is not the default, so a reset that still got through
    // would be seen.
    knob.setDisabledUI(true);
    press(&knob, Qt::ControlModifier);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), before);
}

TEST_F(MemFixture, ASampleRateChangeEmptiesBothLists)
{
    Knob knob(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&knob, 3);
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 3, 200, MAPI_ALL_CLIENTS, 1);
    model->MAPI_save4undo(&knob);
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 3, 300, MAPI_ALL_CLIENTS, 1);
    model->MAPI_save4undo(&knob);
    // Two snapshots less one undo leave one entry on each list, so both have something to lose.
    ASSERT_EQ(model->MAPI_performUndoRedo(true), 0);
    ASSERT_EQ(model->undoCount(), 1);
    ASSERT_EQ(model->redoCount(), 1);
    const int fs = model->MAPI_getValue(ElemIdx::kBackupCurrentFs, 0, 0, 0, nullptr);
    model->MAPI_setValue(ElemIdx::kBackupCurrentFs, 0, 0, fs == 1 ? 2 : 1, MAPI_ALL_CLIENTS, 0);
    model->servicePendingChanges(); // the sampling-rate notifier hears of it
    // Lets queued work finish before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->undoCount(), 0);
    EXPECT_EQ(model->redoCount(), 0);
}
