// Any bytes as one details line of a stored result, read as a card would be.
#include "core/session/ResultDetail.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const quizmoor::ResultDetail detail = quizmoor::parseResultDetail(QString::fromUtf8(bytes));
    // Every card has one of the three forms the page knows how to draw.
    switch (detail.form) {
    case quizmoor::ResultDetail::Form::Choice:
    case quizmoor::ResultDetail::Form::Mapping:
    case quizmoor::ResultDetail::Form::Plain:
        return 0;
    }
    std::abort();
}
