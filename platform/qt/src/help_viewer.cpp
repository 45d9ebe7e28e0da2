/*
 * Turns help references into HTML pages on disk and shows them. parseHelpReference splits a
 * reference into file and topic, helpPage maps those to a page found without regard to case under
 * the help folder, and showHelp displays it. The page goes to one shared help window or, without a
 * QApplication, to the desktop's default application. The window is held in a function-local
 * QPointer and is rebuilt whenever it was closed (it deletes itself on close) or its owner
 * changed.
 */
#include "tilma/platform/help_viewer.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/program_start.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tilma::platform {

namespace {

constexpr int kTopicDigits = 3; // the second to fourth digit after the '@'

// The title of the page shown, else its file name.
QString pageTitle(const QTextBrowser* browser) {
    // A page without a title, or with a blank one, is named by its file name, e.g. "5.html".
    const QString title = browser->documentTitle().trimmed();
    return title.isEmpty() ? browser->source().fileName() : title;
}

// The help window: one browser over the pages of a help file.
QPointer<QWidget>& helpWindow() {
    // The guarded pointer becomes null when the window is deleted, whether by closing or by
    // windowFor(), and that is how windowFor() knows to build a new one.
    static QPointer<QWidget> window;
    return window;
}

QWidget* windowFor(QWidget* owner) {
    QPointer<QWidget>& window = helpWindow();
    // A window parented to another owner is deleted rather than reparented, so the window always
    // belongs to the widget asking now.
    if (window && window->parentWidget() != owner)
        delete window.data();
    if (!window) {
        window = new QWidget(owner, Qt::Window);
        window->setObjectName("TilmaHelpWindow");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(720, 560);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName("helpBrowser");
        browser->setOpenExternalLinks(true);
        layout->addWidget(browser);
        // The window is titled by the page it shows, also after a link was followed.
        QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                         [window, browser] { window->setWindowTitle(pageTitle(browser)); });
    }
    return window;
}

} // namespace

std::optional<HelpReference> parseHelpReference(std::string_view text) {
    if (text.empty() || text.front() != '@')
        return std::nullopt;
    // Drops the '@' and cuts at any further '@', so "@0005ORVA.CHM@Ready" continues as
    // "0005ORVA.CHM".
    text.remove_prefix(1);
    text = text.substr(0, text.find('@'));
    HelpReference reference;
    // Reads up to three digits after the first and stops at the first non-digit: "0005" gives 0,
    // 0, 5, so topic 5.
    size_t position = 1; // the first digit is not used
    for (int digit = 0;
         digit < kTopicDigits && position < text.size() && text[position] >= '0' && text[position] <= '9';
         ++digit, ++position)
        reference.topic = reference.topic * 10 + (text[position] - '0');
    // The file always starts at the fifth character after '@', however many digits were read; in
    // the example it is "ORVA.CHM". A text of four characters or fewer leaves it empty.
    reference.file = std::string(text.substr(std::min(text.size(), size_t(1 + kTopicDigits))));
    if (reference.file.empty())
        return std::nullopt;
    return reference;
}

std::optional<std::string> helpPage(const std::string& helpFolder, const std::string& file, int topic) {
    // A reference may name the file with a folder ("C:\HELP\SCAB.HLP"): only its name counts.
    const size_t slash = file.find_last_of("/\\");
    // "C:\HELP\SCAB.HLP" gives "SCAB.HLP" and then the stem "SCAB". A name without '.' is kept
    // whole, and a name that starts with '.' leaves no stem.
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::string stem = name.substr(0, name.rfind('.'));
    if (stem.empty())
        return std::nullopt;
    const std::string folder = findPathNoCase(joinPath(helpFolder, stem));
    if (folder.empty())
        return std::nullopt;
    // The topic's page is tried first (5.html for topic 5), then index.html.
    for (const std::string& name : {std::to_string(topic) + ".html", std::string("index.html")})
        if (std::string page = findPathNoCase(joinPath(folder, name)); !page.empty())
            return page;
    return std::nullopt;
}

std::optional<std::string> showHelp(QWidget* owner, const std::string& helpFolder, const std::string& file,
                                    int topic) {
    const auto page = helpPage(helpFolder, file, topic);
    if (!page)
        return std::nullopt;
    // Without a QApplication no widget can be made, so the page goes to the desktop's default
    // application. A start result no greater than kStartNoAssociation counts as not shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (openWithDefaultApplication(*page) <= kStartNoAssociation)
            return std::nullopt;
        return page;
    }
    QWidget* window = windowFor(owner);
    // windowFor() gave the browser this object name, so the look-up finds it in a new window or a
    // reused one.
    auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
    browser->setSource(QUrl::fromLocalFile(QString::fromStdString(*page)));
    window->setWindowTitle(pageTitle(browser));
    // Showing, raising and activating bring a reused window from behind others to the front, with
    // the keyboard.
    window->show();
    window->raise();
    window->activateWindow();
    return page;
}

std::string missingHelpMessage(const std::string& file, int topic) {
    return "There is no help page for topic " + std::to_string(topic) + " of " + file +
           ": the Help folder does not hold its pages.";
}

} // namespace tilma::platform
