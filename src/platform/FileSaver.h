#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quizmoor {

struct SaveResult {
    enum class Outcome { Saved, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString path; // where the bytes went, when saved
    QString error; // a readable reason, when failed

    bool saved() const { return outcome == Outcome::Saved; }
};

// Stores bytes in a file the user chooses, starting from a proposed name.
class FileSaver {
public:
    static constexpr const char* serviceName = "fileSaver";
    using Callback = std::function<void(SaveResult)>;

    virtual ~FileSaver() = default;
    virtual void save(
        const QString& proposedName, const QString& mimeType, const QByteArray& bytes, Callback done)
        = 0;
};

} // namespace quizmoor
