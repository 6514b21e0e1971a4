// The second group of the widget gallery: the patch grid, the library list,
// the composite aux sends, the text controls (text slider, pull-down menus,
// time code), select buttons, 48V switch and bit display, and the tab widget
// with its frames, each in a panel of its own.

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPixmap>

#include "platform/memapi/memapi.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_pulldown_menu.h"
#include "widgets/controls/wdg_select_button.h"
#include "widgets/controls/wdg_state_display_bits.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/controls/wdg_time_display.h"
#include "widgets/controls/wdg_vd_tab_widget.h"
#include "widgets/tests/controls2/library_slots.h"
#include "widgets/tests/gallery/gallery.h"

// Each block builds one panel, adds controls with that panel as their parent, sets them up and
// ends in g.shot(), so a block can be moved or dropped without touching the others. Where a
// control has a named address, the address must be set before g.bind(p), because the element and
// parameter numbers read afterwards come from that binding. Values are then written through the
// model or straight into the control, and this has to happen before the shot, which records the
// state reached by then.
void addControls2GalleryEntries(Gallery& g)
{
    // The slots the library list shows; the rows keep it to the end.
    static TestLibrary shownSlots;
    // Static storage is needed because the list rows hold this pointer and the Gallery in main
    // outlives this call; a local library would leave them pointing at a dead object.
    TestLibrary* library = &shownSlots;
    IMemAPI* model = &g.model();

    // Patch grid: bit-mask cells with a disabled area, cursor shown.
    {
        QWidget* p = g.panel({240, 130});
        auto* grid = new CGrid_qarn3(p);
        grid->setVerCount(12);
        grid->setHorCount(8);
        grid->setBallImg(g.image("qarn_ptch_bal_blue.png"));
        grid->setDisabledRects(QStringLiteral("(9,0,3,4)"));
        grid->setNamedAddress(QStringLiteral("FEkGroupSelectorMask/kSelectorMask"));
        grid->move(4, 4);
        g.bind(p);
        // Entries 0 to 8 each get a single bit, and the modulo keeps it within the eight
        // horizontal positions: c = 3 writes 8, c = 7 writes 128 and c = 8 wraps round to 1.
        // Entries 9 to 11 of the twelve get no value here. The loop has to follow g.bind(), as it
        // addresses the model through the grid's own binding.
        for (int c = 0; c < 9; ++c)
            model->MAPI_setValue(grid->boundElement(), grid->boundParameter(), short(c), 1 << (c % 8), MAPI_ALL_CLIENTS,
                                 0);
        // The cursor depends on the pointer being over the grid, so an enter event is made by
        // hand. sendEvent() delivers it before returning, so the grid has handled it by the time
        // of the shot, and it takes no ownership, so an event on the stack is fine.
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QCoreApplication::sendEvent(grid, &enter);
        g.shot(QStringLiteral("patch_grid"), p);
    }

    // Library list: normal, protected, empty and selected rows, with a drop marker.
    {
        QWidget* p = g.panel({300, 200});
        auto* list = new CListWidge_qarn3(p, "list");
        QPalette pal = list->viewport()->palette();
        pal.setColor(QPalette::Base, QColor(19, 21, 72));
        list->viewport()->setPalette(pal);
        list->setColSizes(QStringLiteral("44.1;24.1:24.1;180"));
        list->setColTitles(QStringLiteral("No.;Flags,P:R;Title"));
        // Slots 3 and 5 are left out on purpose: the loop below makes rows for 0 to 5, and those
        // two have no entry to show. Slot 2 is the protected one and slot 0 the read-only one. The
        // library is filled before the rows are made from it.
        library->entries = {{0, "Initial Data"}, {1, "Sound check"}, {2, "Act 1"}, {4, "Encore"}};
        library->protectedSlots = {2};
        library->readOnly = {0};
        for (int n = 5; n >= 0; --n)
            list->insertItem(new SlotRow(n, list, library, model));
        list->setGeometry(0, 0, 300, 200);
        list->row(1)->setSelected(true);
        list->row(3)->setDragLocation(CListWidgeItem_qarn3::eReplace);
        g.shot(QStringLiteral("library_list"), p);
    }

    // Composite aux sends: eight sends, the first layer lit.
    {
        QWidget* p = g.panel({60, 180});
        auto* aux = new CCompositeAux_qarn3(p);
        aux->setGeometry(2, 2, 54, 175);
        aux->setNumChildren(8);
        aux->setHeaderHeight(14);
        aux->setHeaderList(QStringLiteral("6;6"));
        aux->setLayerList(QStringLiteral("80;81"));
        aux->setSeparation(9);
        aux->setMargin(14);
        aux->setPixmap(g.image("qarn_over_bak_1ch_send_mix.png"));
        aux->setThumbImage(g.image("qarn_over_lmt_send_on_post_single.png"));
        aux->setOnPreFader(g.image("qarn_over_lmt_send_on_pre_single.png"));
        aux->setOffPreFader(g.image("qarn_over_lmt_send_off_pre_single.png"));
        aux->setOffPostFader(g.image("qarn_over_lmt_send_off_post_single.png"));
        aux->setThumbNailPostImage(g.image("qarn_over_lmt_send_nail_post.png"));
        aux->setThumbNailPreImage(g.image("qarn_over_lmt_send_nail_pre.png"));
        aux->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
        g.bind(p);
        for (CAuxChild_qarn3* s : aux->sendChildren()) {
            const int i = aux->sendChildren().indexOf(s);
            const int maximum = model->MAPI_getMaximum(s->boundElement(), s->boundParameter(), 0, nullptr);
            // The two parameters just below the level are set in different rhythms. The first is 0
            // for sends 2 and 5 and 1 for the rest; the second is 1 for odd sends. Send 0 gets 1
            // and 0, send 1 gets 1 and 1, send 2 gets 0 and 0, send 5 gets 0 and 1, so all four
            // pairings appear, as many as there are on/off and pre/post thumb images.
            model->MAPI_setValue(s->boundElement(), short(s->boundParameter() - 2), 0, i % 3 != 2, MAPI_ALL_CLIENTS, 0);
            model->MAPI_setValue(s->boundElement(), short(s->boundParameter() - 1), 0, i % 2, MAPI_ALL_CLIENTS, 0);
            s->process(nullptr, 0, 0);
            // The levels climb from two tenths of the maximum at send 0 to nine tenths at send 7;
            // a maximum of 1000 gives 200 up to 900. The multiplication must come first, since (i
            // + 2) / 10 in integers is 0 for all eight sends.
            s->SetValue(maximum * (i + 2) / 10);
        }
        aux->ylayout();
        aux->repaintScreen();
        g.shot(QStringLiteral("composite_aux"), p);
    }

    // Text slider, pull-down menu (text and a film strip), time code.
    {
        QWidget* p = g.panel({200, 90});
        auto* slider = new CTextSlider_qarn3(0, 65535, 441, 480, p, "delay");
        slider->setGeometry(4, 4, 80, 16);
        slider->setValueText(QStringLiteral("10.0 ms"));
        auto* pulldown = new CPullDownMenu_qarn3(p);
        pulldown->setGeometry(90, 4, 100, 16);
        pulldown->setMenuItemList(QStringLiteral("GATE;DUCKING;COMP;EXPAND"));
        pulldown->indexChanged(2);
        // A film strip of four choices stacked from the dynamics type images.
        QPixmap choices(48, 48);
        {
            // The inner braces end the painter before the pixmap is handed to the menu; a pixmap
            // should not be copied or used while a painter is still active on it.
            QPainter painter(&choices);
            const char* names[] = {"qarn_libr_txt_dynatype_gate.png", "qarn_libr_txt_dynatype_ducking.png",
                                   "qarn_libr_txt_dynatype_comp.png", "qarn_libr_txt_dynatype_expand.png"};
            // The images land at y = 0, 12, 24 and 36, which divides the 48 pixel height into four
            // equal parts. The height, the step, setnSubImages(4) and the order of the menu items
            // have to change together, or a choice shows the wrong picture.
            for (int i = 0; i < 4; ++i)
                painter.drawPixmap(0, 12 * i, g.image(names[i]));
        }
        auto* strip = new CPullDownMenu_qarn3(p);
        strip->move(4, 26);
        strip->setnSubImages(4);
        strip->setCombinedImage(choices);
        strip->setMenuItemList(QStringLiteral("GATE;DUCKING;COMP;EXPAND"));
        strip->indexChanged(1);
        auto* tc = new CTimeDisplay_qarn3(p);
        tc->move(4, 50);
        // The controls are placed by hand, so the display takes its own preferred size explicitly.
        tc->resize(tc->sizeHint());
        const quint8 code[4] = {1, 2, 3, 4};
        tc->process(code, 0, 0);
        g.shot(QStringLiteral("text_controls"), p);
    }

    // Select buttons (lit, dark), 48V switch, head-amp knob, bit display.
    {
        QWidget* p = g.panel({200, 60});
        auto* lit = new CSelectButton_qarn3(p, "sel");
        lit->setCombinedImage(g.image("qarn_over_btn_sel.png"));
        lit->setnSubImages(3);
        lit->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
        lit->move(4, 4);
        auto* dark = new CSelectButton_qarn3(p, "sel");
        dark->setCombinedImage(g.image("qarn_over_btn_sel.png"));
        dark->setnSubImages(3);
        dark->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
        dark->setselBaseOffset(1);
        dark->move(52, 4);
        auto* phantom = new C48V_qarn3(p, "phantom");
        phantom->setCombinedImage(g.image("qarn_over_btn_+48.png"));
        phantom->setnSubImages(3);
        phantom->setXtraInfo(QStringLiteral("kTallow/kTallowPhantom1"));
        phantom->setNamedAddress(QStringLiteral("FEkInputHA/kHAPhantom"));
        phantom->move(100, 4);
        auto* bits = new StateDisplayBit_qarn3(p);
        QPixmap off(12, 24), on(12, 24);
        off.fill(QColor(60, 60, 70));
        on.fill(QColor(250, 200, 40));
        bits->setnSubImages(4);
        bits->setCombinedOffImage(off);
        bits->setCombinedOnImage(on);
        // Binary 0101 is 5: bits 0 and 2 are set, bits 1 and 3 clear, so lit and unlit parts both
        // show. Both pixmaps are 24 pixels high.
        bits->setValue(0b0101);
        bits->move(140, 4);
        g.bind(p);
        // Only the first button gets this call, after binding. The second has the same address but
        // a base offset of 1, which is what sets the two apart.
        lit->process(nullptr, 0, 1);
        g.shot(QStringLiteral("buttons_and_bits"), p);
    }

    // Tab widget, rounded frame, animated menu half open.
    {
        QWidget* p = g.panel({420, 140});
        auto* tabs = new CVDTabWidget_qarn3(p);
        tabs->setGeometry(0, 0, 420, 80);
        tabs->setDisablFontColor(QColor(150, 150, 160));
        tabs->changeTab(1);
        auto* frame = new CFrame_qarn3(p);
        frame->setGeometry(4, 86, 120, 50);
        frame->setLineWidth(2);
        frame->setinsideColor(QColor(70, 72, 90));
        auto* anim = new CAnimMenu_qarn3(p);
        QPixmap close(80, 40), move(80, 40);
        close.fill(QColor(90, 90, 100));
        move.fill(QColor(40, 140, 200));
        anim->setCloseImage(close);
        anim->setMoveImage(move);
        anim->move(140, 90);
        anim->startAnimation();
        // Calling the step function directly moves the menu on by a fixed count instead of waiting
        // for time to pass. A different count changes how far open it is drawn.
        for (int i = 0; i < 10; ++i)
            anim->animProc();
        g.shot(QStringLiteral("tabs_and_frames"), p);
    }
}
