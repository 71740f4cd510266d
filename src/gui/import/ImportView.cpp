/*
 * Lays out a single card with a heading, two notes on the accepted formats and one button, whose
 * click runs the callback given to the constructor. The page reads no file itself; the owner does
 * the import and reports its state back through setBusy().
 */
#include "gui/import/ImportView.h"

#include "gui/shell/ThemeController.h"
#include "gui/widgets/AppCard.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScrollPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quizmoor {

ImportView::ImportView(std::function<void()> onImport, QWidget* parent)
    : QWidget(parent)
    , m_onImport(std::move(onImport))
{
    setObjectName(QStringLiteral("importView"));

    // The body is filled first and goes into the card further down, once its layout is complete.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* heading = new QLabel(QStringLiteral("Import Questions"), body);
    heading->setProperty("role", QStringLiteral("heading"));
    auto* formats
        = new QLabel(QStringLiteral("Supported formats: .txt and .exam only. TXT files are automatically "
                                    "cleaned/formatted before import. On Android/iPhone/iPad/macOS, use "
                                    "the system Files/Open picker."),
            body);
    formats->setWordWrap(true);
    formats->setProperty("role", QStringLiteral("muted"));

    m_button = new QPushButton(QStringLiteral("Import File"), body);
    m_button->setObjectName(QStringLiteral("importFileButton"));
    // The icon's colour is picked here from the scheme in force when the page is built.
    icons::setLeadingIcon(
        m_button, IconName::FileOpen, QColor::fromRgb(ThemeController::instance().scheme().onPrimary));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(44);
    connect(m_button, &QPushButton::clicked, this, [this] {
        // An empty callback is allowed; the click then does nothing.
        if (m_onImport)
            m_onImport();
    });

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_button);
    // The stretch takes the spare width, so the button keeps its natural size at the left.
    row->addStretch(1);

    auto* hint
        = new QLabel(QStringLiteral("TXT auto-formatting supports QUESTION NO:, Q:, A-D answers, Answer:, "
                                    "joined answers, and removes Explanation/Solution-only blocks."),
            body);
    hint->setObjectName(QStringLiteral("importHint"));
    hint->setWordWrap(true);
    hint->setProperty("role", QStringLiteral("helper"));
    // Lets the hint be marked and copied with the mouse.
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse);

    layout->addWidget(heading);
    layout->addWidget(formats);
    layout->addLayout(row);
    layout->addWidget(hint);

    auto* page = new ScrollPage(this);
    page->setAccessibleName(QStringLiteral("Import Questions"));
    page->addWidget(new AppCard(body, 28, page));
    page->finish();
    auto* outer = new QVBoxLayout(this);
    // No margins here, so the page fills the whole view.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

// A disabled button sends no clicks, so no second import starts from here meanwhile. Nothing in
// this class enables it again by itself: the caller has to pass false at the end, after a failed
// import too.
void ImportView::setBusy(bool busy)
{
    // The window's task panel shows how far the import is.
    m_button->setEnabled(!busy);
}

} // namespace quizmoor
