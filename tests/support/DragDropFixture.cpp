/*
 * Builds the drag-and-drop question and its picture from the same two tables, so the drawn shapes
 * and the coordinates in the question cannot drift apart. The picture is painted, saved as PNG and
 * encoded as base64, and that text goes into the question and into each of its boxes. The exam
 * adds a plain single-choice question after it.
 */
#include "support/DragDropFixture.h"

#include <QBuffer>
#include <QPainter>

namespace quizmoor::test {

namespace {

// The label is the key that the mapping uses, the text is what is drawn, and the rectangle is in
// picture pixels.
struct Chip {
    const char* label;
    const char* text;
    QRect rect;
};

const Chip sources[] = {
    { "S1", "HTTPS", QRect(40, 60, 160, 50) },
    { "S2", "SSH", QRect(40, 170, 160, 50) },
    { "S3", "DNS", QRect(40, 280, 160, 50) },
};
const Chip targets[] = {
    { "T1", "Port 443", QRect(500, 50, 240, 70) },
    { "T2", "Port 22", QRect(500, 160, 240, 70) },
    { "T3", "Port 53", QRect(500, 270, 240, 70) },
};

// Without coords the key is left out altogether, not set to zeros.
Box box(const Chip& chip, bool withCoords, const QString& pictureData)
{
    Box b = Box::object();
    b["label"] = chip.label;
    if (withCoords) {
        const QRect& r = chip.rect;
        // Stored as left, top, right, bottom. The far edges are added up because QRect::right() is
        // one less than left plus width: S1 gives 40, 60, 200, 110.
        b["coords"] = { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    }
    b["parent_image_data"] = pictureData.toStdString();
    b["text"] = chip.text;
    return b;
}

} // namespace

// Draws text, so a QGuiApplication must exist before the call.
QImage dragDropPicture()
{
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(QColor(0xF8, 0xFA, 0xFC));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // A size in pixels keeps the text the same size whatever the screen's resolution.
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    for (const Chip& chip : sources) {
        painter.setPen(QPen(QColor(0x0E, 0x74, 0x90), 3));
        painter.setBrush(QColor(0xCF, 0xFA, 0xFE));
        // Drawn 2 pixels inside the rectangle, so the 3-pixel outline, half of it on each side,
        // stays within the coordinates.
        painter.drawRoundedRect(chip.rect.adjusted(2, 2, -2, -2), 10, 10);
        painter.setPen(QColor(0x0F, 0x17, 0x2A));
        painter.drawText(chip.rect, Qt::AlignCenter, QString::fromLatin1(chip.text));
    }
    for (const Chip& chip : targets) {
        painter.setPen(QPen(QColor(0x47, 0x55, 0x69), 2, Qt::DashLine));
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        painter.drawRect(chip.rect);
        painter.setPen(QColor(0x33, 0x41, 0x55));
        painter.drawText(chip.rect.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromLatin1(chip.text));
    }
    painter.setPen(QPen(QColor(0x94, 0xA3, 0xB8), 2));
    // The divider at x 260 runs between the chips, which end at 200, and the boxes, which start at
    // 500.
    painter.drawLine(260, 20, 260, 380);
    return image;
}

Question dragDropQuestion(bool withCoords)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dragDropPicture().save(&buffer, "PNG");
    const QString data = QString::fromLatin1(buffer.data().toBase64());

    Question q(
        QStringLiteral("dragdrop"), QStringLiteral("Drag each protocol onto the port it uses by default."));
    q.imageData = data.toLatin1();
    // The sources have coordinates in both layouts; only the targets follow withCoords.
    for (const Chip& chip : sources)
        q.sources << box(chip, true, data);
    for (const Chip& chip : targets)
        q.targets << box(chip, withCoords, data);
    // Pairs each source label with its target label, in the order of the tables.
    q.mapping = { { QStringLiteral("S1"), QStringLiteral("T1") },
        { QStringLiteral("S2"), QStringLiteral("T2") }, { QStringLiteral("S3"), QStringLiteral("T3") } };
    q.explanation = QStringLiteral("HTTPS 443, SSH 22, DNS 53.");
    return q;
}

Exam dragDropExam(bool withCoords)
{
    Exam exam;
    exam.title = QStringLiteral("Ports");
    exam.questions << dragDropQuestion(withCoords);
    Question single(QStringLiteral("single"), QStringLiteral("Which port does HTTP use?"));
    single.choices = { Choice { QStringLiteral("A"), QStringLiteral("80"), {}, {} },
        Choice { QStringLiteral("B"), QStringLiteral("8443"), {}, {} } };
    single.correct = { QStringLiteral("A") };
    exam.questions << single;
    return exam;
}

} // namespace quizmoor::test
