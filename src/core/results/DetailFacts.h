#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace quizmoor::stats {

// The few facts the insights need from one line of a result's details.
struct DetailFacts {
    QStringView question; // ends trimmed; empty when missing
    bool correct = false; // "status" is "correct", in any case
    // The tags as texts, ends trimmed, blank and repeated ones dropped; none
    // when the entry has no list of tags.
    QVarLengthArray<QStringView, 4> tags;
    // Texts that had to be decoded; the views above may point into them.
    QList<QString> owned;
};

// Reads the facts of a details line. A line of plain JSON, as the program
// writes it, is read where it lies without building a JSON value, which is
// what makes the insights of a long history quick; anything unusual is handed
// to the JSON parser, so both ways read every line alike. False, with facts
// left empty, when the line is no JSON object.
bool readFacts(QStringView line, DetailFacts& facts);

// The same facts read through the JSON parser alone.
bool readFactsParsed(QStringView line, DetailFacts& facts);

} // namespace quizmoor::stats
