#include "resources/art/generator/art_mng.h"

#include <QBuffer>
#include <QtEndian>

#include <array>

namespace qarn::art {

namespace {

quint32 crc32(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// A chunk: length, type, data, CRC of type and data.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendU32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendU32(out, crc32(typed));
}

} // namespace

QByteArray encodeMng(const QImage& strip, int frames, int frameDelayMs)
{
    constexpr int kTicksPerSecond = 1000;
    const int width = strip.width();
    const int height = frames > 0 ? strip.height() / frames : 0;
    QByteArray out("\x8AMNG\r\n\x1A\n", 8);

    QByteArray header;
    for (quint32 v : {quint32(width), quint32(height), quint32(kTicksPerSecond), quint32(frames + 1), quint32(frames),
                      quint32(frames * frameDelayMs), 1u /* simplicity: valid profile */})
        appendU32(header, v);
    appendChunk(out, "MHDR", header);

    // Repeat for ever, without a pause between the loops.
    QByteArray term;
    term.append(char(3)); // repeat the sequence
    term.append(char(0)); // show the last frame after the last loop
    appendU32(term, 0);
    appendU32(term, 0x7FFFFFFFu);
    appendChunk(out, "TERM", term);

    // Every frame stays for the delay.
    QByteArray fram;
    fram.append(char(1)); // framing mode
    fram.append(char(0)); // no name
    fram.append(char(2)); // the delay holds for this and later frames
    fram.append(char(0)); // timeout, clipping and sync ids unchanged
    fram.append(char(0));
    fram.append(char(0));
    appendU32(fram, quint32(frameDelayMs));
    appendChunk(out, "FRAM", fram);

    for (int f = 0; f < frames; ++f) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        strip.copy(0, f * height, width, height).save(&buffer, "PNG");
        if (f > 0)
            appendChunk(out, "FRAM", QByteArray(1, char(1)));
        out.append(png.mid(8)); // the PNG's chunks, from IHDR to IEND
    }
    appendChunk(out, "MEND", QByteArray());
    return out;
}

} // namespace qarn::art
