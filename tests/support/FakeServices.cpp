#include "support/FakeServices.h"

#include <QTimer>

namespace quizmoor::test {

void FakeImagePicker::pickImage(Callback done)
{
    ++calls;
    done(answers.isEmpty() ? std::nullopt : answers.dequeue());
}

void FakeFileSaver::choosePath(const QString& proposedName, const QString& mimeType, PathCallback done)
{
    bool cancelled = false;
    {
        const QMutexLocker lock(&m_mutex);
        requests << Request { proposedName, mimeType, {} };
        m_pending = answers.isEmpty() ? std::nullopt : std::optional<SaveResult>(answers.dequeue());
        cancelled = m_pending && m_pending->outcome == SaveResult::Outcome::Cancelled;
    }
    if (cancelled)
        done(std::nullopt);
    else
        done(QStringLiteral("/saved/") + proposedName);
}

SaveResult FakeFileSaver::write(const QString& path, const QByteArray& bytes)
{
    const QMutexLocker lock(&m_mutex);
    requests.last().bytes = bytes;
    return m_pending.value_or(SaveResult { SaveResult::Outcome::Saved, path, {} });
}

void FakeFileOpenDialog::openFile(const QString& groupLabel, const QStringList& extensions, Callback done)
{
    requests << Request { groupLabel, extensions };
    done(answers.isEmpty() ? std::nullopt : answers.dequeue());
}

void FakeConfirmDialog::ask(const ConfirmRequest& request, Callback done)
{
    requests << request;
    done(answers.isEmpty() || answers.dequeue());
}

std::optional<QString> FakePreferencesStore::read(const QString& key)
{
    if (!reachable || !values.contains(key))
        return std::nullopt;
    return values.value(key);
}

bool FakePreferencesStore::write(const QString& key, const QString& value)
{
    if (!reachable)
        return false;
    if (failNextWrites > 0) {
        --failNextWrites;
        return false;
    }
    writes << qMakePair(key, value);
    values.insert(key, value);
    return true;
}

bool FakeWindowService::initialise()
{
    calls << QStringLiteral("initialise");
    return initialiseResult;
}

void FakeWindowService::waitUntilReadyToShow(const WindowOptions& opts, std::function<void()> ready)
{
    calls << QStringLiteral("waitUntilReadyToShow");
    options = opts;
    // Like the real window, readiness comes later from the event loop.
    QTimer::singleShot(0, [ready = std::move(ready)] { ready(); });
}

void FakeWindowService::setTitle(const QString& title)
{
    calls << QStringLiteral("setTitle:") + title;
}

void FakeWindowService::setFullScreen(bool fullScreen)
{
    calls << QStringLiteral("setFullScreen:")
            + (fullScreen ? QStringLiteral("true") : QStringLiteral("false"));
}

void FakeWindowService::show()
{
    calls << QStringLiteral("show");
}

void FakeWindowService::focus()
{
    calls << QStringLiteral("focus");
}

} // namespace quizmoor::test
