/*
 * Builds the application's main widget and swaps one page at a time into the column beside the
 * rail. A page change runs from setPageIndex to rebuildPage, which deletes the old page, asks
 * buildPage for the next one and lets redraw bring the header and rail in line. The shell holds
 * the exam and the results list; pages are handed them at construction and report back through
 * callbacks, so whatever must outlive a page belongs here.
 */
#include "app/AppShell.h"

#include "app/HeaderBar.h"
#include "app/NavigationRail.h"
#include "app/SettingsView.h"
#include "app/SnackBar.h"
#include "app/SystemUser.h"
#include "builder/BuilderView.h"
#include "import/ImportView.h"
#include "platform/PlatformRegistry.h"
#include "platform/ProcessControl.h"
#include "session/ResultsView.h"
#include "session/TakeExamView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quizmoor {

AppShell::AppShell(PlatformRegistry& registry, QWidget* parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("appShell"));
    setAttribute(Qt::WA_StyledBackground);

    // The order of these entries must match the page constants: the rail's index goes straight to
    // setPageIndex, and redraw sends m_pageIndex back as the selected entry.
    m_rail = new NavigationRail(
        {
            {QStringLiteral("Builder"), IconName::Dashboard, IconName::Dashboard, QStringLiteral("railBuilder")},
            {QStringLiteral("Import"), IconName::UploadFile, IconName::UploadFile, QStringLiteral("railImport")},
            {QStringLiteral("Take Exam"), IconName::PlayCircleOutline, IconName::PlayCircle,
             QStringLiteral("railTakeExam")},
            {QStringLiteral("Results"), IconName::AssessmentOutline, IconName::Assessment,
             QStringLiteral("railResults")},
            {QStringLiteral("Settings"), IconName::Settings, IconName::Settings, QStringLiteral("railSettings")},
        },
        this);
    connect(m_rail, &NavigationRail::destinationSelected, this, &AppShell::setPageIndex);
    connect(m_rail, &NavigationRail::exitRequested, this, &AppShell::exitApplication);

    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("railDivider"));
    m_divider->setFixedWidth(1);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("pageArea"));
    column->setAttribute(Qt::WA_StyledBackground);
    m_pageLayout = new QVBoxLayout(column);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    m_header = new HeaderBar(titleForPage(m_pageIndex), subtitle(), column);
    m_pageLayout->addWidget(m_header);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rail);
    layout->addWidget(m_divider);
    layout->addWidget(column, 1);

    // Left out of the layout and created after the other children, so it floats above them;
    // resizeEvent has to keep it in place.
    m_snackBar = new SnackBar(this);

    // Called directly rather than through setPageIndex, so showing the first page emits no
    // pageChanged.
    rebuildPage();
}

QString AppShell::titleForPage(int index)
{
    switch (index) {
    case BuilderPage: return QStringLiteral("Exam Builder");
    case ImportPage: return QStringLiteral("Import Questions");
    case TakeExamPage: return QStringLiteral("Take Exam");
    case ResultsPage: return QStringLiteral("Results");
    case SettingsPage: return QStringLiteral("Settings");
    default: return QStringLiteral("Quizmoor");
    }
}

QString AppShell::subtitle() const
{
    return m_exam.title + QStringLiteral(" • ") + QString::number(m_exam.questions.size())
        + QStringLiteral(" questions");
}

void AppShell::setPageIndex(int index)
{
    // An index out of range is ignored. Choosing the page already shown is not filtered out: it is
    // rebuilt and loses its state.
    if (index < BuilderPage || index > SettingsPage)
        return;
    m_pageIndex = index;
    rebuildPage();
    emit pageChanged(index);
}

// Refreshes what surrounds the page without touching the page itself, so a page can call this
// through its change callback and still exist afterwards.
void AppShell::redraw()
{
    m_header->setTitle(titleForPage(m_pageIndex));
    m_header->setSubtitle(subtitle());
    m_rail->setSelectedIndex(m_pageIndex);
}

void AppShell::rebuildPage()
{
    // Only the selected page exists: leaving a page discards its state.
    if (m_page) {
        m_pageLayout->removeWidget(m_page);
        delete m_page;
        m_page = nullptr;
    }
    // Taking an exam fills the window: with the rail hidden, the page's own callbacks have to lead
    // back to the others.
    const bool fullWindow = m_pageIndex == TakeExamPage;
    m_rail->setVisible(!fullWindow);
    m_divider->setVisible(!fullWindow);
    m_header->setVisible(!fullWindow);

    m_page = buildPage(m_pageIndex);
    m_pageLayout->addWidget(m_page, 1);
    redraw();
}

QWidget* AppShell::buildPage(int index)
{
    // The header was created in the page column, so its parent is the widget that pages belong in.
    QWidget* parent = m_header->parentWidget();
    switch (index) {
    case ImportPage:
        return new ImportView([this] { importExamText(); }, parent);
    case TakeExamPage:
        return new TakeExamView(
            m_exam, systemUserName(), [this] { setPageIndex(BuilderPage); },
            [this](const ResultRecord& record) { onSubmitted(record); }, parent);
    case ResultsPage:
        return new ResultsView(m_results, [this] { onClearResults(); }, parent);
    case SettingsPage:
        return new SettingsView(m_exam, [this] { redraw(); }, parent);
    case BuilderPage:
    default:
        return new BuilderView(m_exam, [this] { redraw(); }, [this] { saveExam(); }, parent);
    }
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Measured on the whole shell, so extending the rail cannot change the width that decided it.
    m_rail->setExtended(event->size().width() >= extendedRailMinWidth);
    m_snackBar->reposition();
}

void AppShell::snack(const QString& text)
{
    m_snackBar->enqueue(text);
}

void AppShell::exitApplication()
{
    // Without a registered ProcessControl the request does nothing.
    if (auto* process = m_registry.get<ProcessControl>())
        process->exitProcess(0);
}

void AppShell::saveExam()
{
    // Writing the exam file belongs to the exam file format.
}

void AppShell::importExamText()
{
    // Reading exam files and question banks belongs to the import flow.
}

void AppShell::onSubmitted(const ResultRecord& record)
{
    // Must come before the page change, because the results page is built from m_results.
    // Prepending keeps the newest attempt first.
    m_results.prepend(record);
    if (!saveResults())
        return; // the attempt's page stays; the record stays in the list
    setPageIndex(ResultsPage);
}

void AppShell::onClearResults()
{
    m_results.clear();
    // The index stays the same, so the page is rebuilt without emitting pageChanged.
    rebuildPage();
    saveResults();
}

bool AppShell::saveResults()
{
    // The results store keeps the list between runs.
    return true;
}

} // namespace quizmoor
