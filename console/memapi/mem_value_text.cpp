// Value texts, real values, sampling rate, fader law and meter tables.

#include <QMutexLocker>
#include <QPixmap>
#include <cmath>

#include "console/memapi/mem_effect_bridge.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_value_tables.h"
#include "console/model/mem_element_index.h"

namespace {
// Replaces the letters "Inf" in table texts, so "-InfdB" becomes a minus, this character and "dB".
const QChar kEuro(0x20AC);

// Lists the tables whose variant is the console model; textVariant ignores the caller's variant
// for them.
bool variantByModel(int id) { return id == 15 || id == 16 || id == 23 || id == 115 || (id >= 151 && id <= 154); }

// The fader scale of a level 0..1023: 0..5046 in four straight pieces.
int faderScale(int v)
{
    // The pieces meet at the joints, so the scale has no jumps: level 123 gives 246 by both
    // neighbouring formulas, 423 gives 2046 and 623 gives 2646.
    if (v <= 123)
        return 2 * v;
    if (v <= 423)
        return 6 * v - 492;
    if (v < 624)
        return 3 * v + 777;
    return 6 * v - 1092;
}

// Both fader conversions fail for a law outside this set. The accepted laws share one curve.
bool isFaderLaw(int law)
{
    switch (law) {
    case '2':
    case 'M':
    case '^':
    case 'l':
    case 'y':
    case 'B':
    case 'D':
        return true;
    default:
        return false;
    }
}
} // namespace

// Effect parameters are formatted by the effect display; an address that is
// not a control of the rack's effect has no text. The display reads the
// rack under the model mutex, like every other effect operation.
HRESULT PellorIMemAPI::effectValueText(short rack, int tableId, QString* text, QPixmap* image, int value,
                                       short parameter)
{
    constexpr int kSecondControlTable = 4096;
    constexpr int kTempoControl = 66;
    QMutexLocker lock(&modelMutex());
    text->clear();
    // Runs after the text is cleared, so an address without a control gives an empty text together
    // with S_OK.
    const int control = MemEffectBridge::controlOf(this, rack, parameter, tableId == kSecondControlTable);
    if (control < 0)
        return S_OK;
    char raw[9];
    const int status = MemEffectBridge::valueText(this, rack, control, value, raw);
    if (status < 32) {
        if (!(status & 1))
            *text = QString(kEuro);
        else if (control == kTempoControl)
            *text = QString::asprintf("%s BPM", raw);
        else
            *text = QString::fromLatin1(raw);
    } else {
        // From status 32 up the value is shown as a picture. Bit 0x40 adds 100 and is tested
        // before 0x80, which adds 200: value 5 with only 0x80 of the two gives "qarn_205.png". The
        // name is also returned as the text.
        const int number = value + ((status & 0x40) ? 100 : ((status & 0x80) ? 200 : 0));
        *text = QString::asprintf("qarn_%03d.png", number);
        if (image)
            image->load(QStringLiteral(":/") + *text);
    }
    *text = text->simplified();
    // The two control characters are not white space, so simplified() leaves them in place;
    // together they become a single character.
    const int marker = int(text->indexOf(QLatin1String("\x10\x11")));
    if (marker >= 0)
        text->replace(marker, 2, kEuro);
    return S_OK;
}

// For tables 4 and 5 the current rate index overrides the caller's variant, and for the tables of
// variantByModel the console model does.
int PellorIMemAPI::textVariant(int id, int callerVariant)
{
    if (id == 4 || id == 5) {
        // A rate index without a table of its own falls back to variant 0.
        return MAPI_getValue(ElemIdx::kBackupCurrentFs, 0, 0, 0, nullptr);
    }
    if (variantByModel(id))
        return MAPI_consoleModel(nullptr);
    return callerVariant;
}

// The list is cleared before the lookup, so an unknown id leaves it empty.
HRESULT PellorIMemAPI::MAPI_getTextList(int listId, QStringList* list)
{
    if (!list)
        return E_INVALIDARG;
    list->clear();
    const QStringList* texts = MemValueTables::texts(listId, textVariant(listId, 0));
    if (!texts)
        return E_INVALIDARG;
    *list = *texts;
    return S_OK;
}

// Effect values go to effectValueText, the only path that touches image. Negative table ids are
// formats computed from the number, and other ids are looked up. With id -3 the value counts down
// from 10: 4 gives "+6dB" and 15 gives "-5dB".
HRESULT PellorIMemAPI::MAPI_valueToText(short channel, int tableId, QString* text, QPixmap* image, int value,
                                        int variant, short element, short parameter)
{
    if (!text)
        return E_INVALIDARG;
    if (element == ElemIdx::kEffect && MemEffectBridge::available(this))
        return effectValueText(channel, tableId, text, image, value, parameter);
    const int n = value;
    switch (tableId) {
    case -1:
        *text = QString::asprintf("%ddB", n);
        return S_OK;
    case -2:
        *text = QString::asprintf("%dms", n);
        return S_OK;
    case -3:
        *text = QString::asprintf("%s%ddB", (10 - n) > 0 ? "+" : "", 10 - n);
        return S_OK;
    case -4:
        *text = QString::asprintf("%2.1fdB", n / 10.0);
        return S_OK;
    case -5:
        *text = QString::asprintf("%s%2.1fdB", n >= 1 ? "+" : "", n / 10.0);
        return S_OK;
    case -6:
        *text = QString::asprintf("%4.2fms", n / 100.0);
        return S_OK;
    case -7:
        *text = QString::asprintf("%s%2.1f", n >= 1 ? "+" : "", n / 10.0);
        return S_OK;
    case -8:
        *text = QString::asprintf("%s%ddB", n >= 1 ? "+" : "", n / 10);
        return S_OK;
    case -9:
        *text = n == -70 ? QStringLiteral("-InfdB") : QString::asprintf("%ddB", n);
        return S_OK;
    case -10:
        *text = QString::asprintf("%d%%", n);
        return S_OK;
    case -11:
        *text = QString::asprintf("%d", n);
        return S_OK;
    default:
        break;
    }
    // A value outside the list, negative ones included, shows the last entry, which is blank in
    // the padded tables 9, 10 and 31.
    const QStringList* texts = MemValueTables::texts(tableId, textVariant(tableId, variant));
    // The plain number is still written, so the caller has something to show despite the error
    // code.
    if (!texts || texts->isEmpty()) {
        *text = QString::asprintf("%d", n);
        return E_INVALIDARG;
    }
    *text = (n < 0 || n >= texts->size()) ? texts->last() : texts->at(n);
    const int inf = int(text->indexOf(QLatin1String("Inf")));
    if (inf >= 0)
        text->replace(inf, 3, kEuro);
    return S_OK;
}

// Turns a real number back into a raw value: by formula for ids -8 to -3, otherwise by the nearest
// entry of a real table. Without such a table the fraction is cut off.
int PellorIMemAPI::MAPI_valueFromReal(int tableId, double x, int)
{
    if (tableId >= -8 && tableId <= -3) {
        // The small addend keeps a product just below a whole number from being cut down: 0.29 *
        // 100 comes out slightly under 29 and must still give 29.
        if (tableId == -6)
            return int(100.0 * x + 0.001);
        if (tableId == -3)
            return int(10.0 - x);
        return int(10.0 * x);
    }
    const QVector<double>* table = MemValueTables::reals(tableId);
    if (!table || table->isEmpty())
        return int(x);
    if (table->size() == 1)
        return 0;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < table->size(); ++i) {
        const double d = std::fabs(table->at(i) - x);
        // The strict comparison keeps the lower index on a tie. In table 9, 4.8 is nearer to 5.0
        // than to 4.5 and gives index 6.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// An index outside 0 to 3 reads as 48000, and err still reports S_OK.
int PellorIMemAPI::MAPI_sampleRate(int* err)
{
    if (err)
        *err = S_OK;
    switch (MAPI_getValue(ElemIdx::kBackupCurrentFs, 0, 0, 0, nullptr)) {
    case 0:
        return 44100;
    case 1:
        return 48000;
    case 2:
        return 88200;
    case 3:
        return 96000;
    default:
        return 48000;
    }
}

// On entry the low byte of inOut is the length of the fader travel; on return inOut holds the
// level. The position is limited to that travel first.
HRESULT PellorIMemAPI::MAPI_faderPosToValue(int* inOut, int law, int, int position)
{
    if (!inOut || !isFaderLaw(law))
        return E_FAIL;
    const qint64 m = *inOut & 0xFF;
    if (m == 0)
        return E_FAIL; // no screen range to divide by
    const qint64 p = qBound(qint64(0), qint64(position & 0xFF), m);
    // x is the fader scale times 16384, since 5167104 is 5046 * 1024 and the shift adds 16. Each
    // branch undoes one piece of faderScale, with half a step added for rounding. Position 100 of
    // 200 gives scale 2523, which lies in the third piece and becomes level 582.
    const qint64 x = ((p * 5167104) / m) << 4;
    qint64 level;
    if (x <= 0x3D8000)
        level = (x + 0x4000) >> 15;
    else if (x <= 0x3D8000 + 0x1C20000)
        level = (x - 0x3CC000) / 0x18000 + 123;
    else if (x <= 0x1FF8000 + 0x960000)
        level = (x - 0x1FF2000) / 0xC000 + 423;
    else if (x <= 0x2958000 + 0x2580000)
        level = (x - 0x294C000) / 0x18000 + 623;
    else
        level = 1023;
    *inOut = int(quint16(qBound(qint64(0), level, qint64(1023))));
    return S_OK;
}

// The reverse of MAPI_faderPosToValue, with the same use of inOut on entry. A travel of 0 is
// accepted here and gives position 0.
HRESULT PellorIMemAPI::MAPI_faderValueToPos(int* inOut, int law, int, int level)
{
    if (!inOut || !isFaderLaw(law))
        return E_FAIL;
    const qint64 m = *inOut & 0xFF;
    const qint64 c = faderScale(qBound(0, level, 1023));
    // Splits the scale into m + 1 equal bands; full scale would land on m + 1, so it is set to m.
    // Level 582 with m = 200 gives 2523 * 201 / 5046 = 100.
    const qint64 pos = c < 5046 ? (c * (m + 1)) / 5046 : m;
    *inOut = int(quint16(pos));
    return S_OK;
}

const quint16* PellorIMemAPI::faderLawTable()
{
    // The fader scale of each level (2v, 6v - 492, 3v + 777, 6v - 1092), ascending.
    static const QVector<quint16> table = [] {
        QVector<quint16> t(1024);
        for (int v = 0; v < 1024; ++v)
            t[v] = quint16(faderScale(v));
        return t;
    }();
    // The vector is static and const, so the pointer stays valid after the return.
    return table.constData();
}

const quint16* PellorIMemAPI::MAPI_meterTable(int id, int& lastIndex, int* err)
{
    int entries = 0;
    const quint16* table = MemValueTables::meterTable(id, &entries);
    if (!table || entries == 0) {
        lastIndex = 0;
        if (err)
            *err = E_FAIL;
        return nullptr;
    }
    // This is the index of the 65535 marker, not of the last real threshold; table 6 gives 7.
    lastIndex = entries - 1;
    if (err)
        *err = S_OK;
    return table;
}
