// The About boxes.

#include "tilma/host/ui/about_box.h"

#include "tilma/host/host_services.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/pictures.h"

#include "MODSVC32.h"
#include "TILMAMOD.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/qt_bridge.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tilma::host::ui {

namespace {

// modelAbout reads each item into a buffer of this size and writes a terminator into its last byte
// after the call, so at most 255 characters come back.
constexpr std::size_t kAboutBuffer = 256;

// The label is parented to the dialog, so it is destroyed with the dialog. It is aligned to the
// top left, so a small picture keeps to the corner of its cell.
QLabel* pictureLabel(const QPixmap& picture, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A classic help file has no separate pages: its index serves every request.
bool classicHelp(const std::string& file) {
    // The last four characters are compared without regard to case, so "MODEL.hlp" counts as
    // classic. A name shorter than four characters never does.
    return file.size() >= 4 &&
           QString::fromStdString(file.substr(file.size() - 4)).compare(".HLP", Qt::CaseInsensitive) == 0;
}

} // namespace

// Lays the dialog out from top to bottom: a row with the picture, then the emblem if it is not
// null, then a stretch that pushes both to the left. Below come one label per line and a button
// box with OK and three help buttons. The help buttons' handlers read helpFile_ when clicked, so
// it must live as long as the dialog.
AboutBox::AboutBox(QWidget* owner, const QString& title, const QPixmap& picture, const QPixmap& emblem,
                   const QStringList& lines, std::string helpFile)
    : QDialog(owner), lines_(lines), helpFile_(std::move(helpFile)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(12);
    pictures->addWidget(pictureLabel(picture, this));
    if (!emblem.isNull())
        pictures->addWidget(pictureLabel(emblem, this));
    pictures->addStretch(1);
    layout->addLayout(pictures);
    for (const QString& line : lines_) {
        auto* text = new QLabel(line, this);
        text->setObjectName("aboutLine");
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Each button is given the help role and opens helpFile_ at its topic. The topic is fixed when
    // the button is made: with a classic help file, all three buttons open the index.
    const auto addButton = [&](const QString& text, int helpTopic) {
        QPushButton* button = buttons->addButton(text, QDialogButtonBox::HelpRole);
        const int shown = classicHelp(helpFile_) ? topic::kIndex : helpTopic;
        connect(button, &QPushButton::clicked, this, [this, shown] { openHelp(this, helpFile_, shown); });
        return button;
    };
    addButton(tr("&Acknowledgements"), topic::kAcknowledgements);
    addButton(tr("Introduction"), topic::kIntroduction);
    // The Help button opens the index in every case, and it is also the button the help key
    // triggers through platform::bindHelpKey.
    platform::bindHelpKey(this, addButton(tr("&Help"), topic::kIndex));
    // Only OK accepts. The help buttons open help and leave the box open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void showAboutHost(QWidget* owner) {
    AboutBox box(owner, QObject::tr("About TILMA"), hostPicture(), aboutEmblem(),
                 {QStringLiteral("TILMA Version ") + kHostVersion}, kHelpFile);
    box.exec();
}

std::pair<QStringList, std::string> modelAbout(const std::string& modelStem, const std::string& modelName) {
    const plugins::PluginHandle plugin = plugins::modelPlugin(modelStem);
    const ModelAboutFn about = plugin ? plugin->exports().about : nullptr;
    if (!about)
        return {{platform::fromCp1252(modelName.c_str()), QString(), QString()}, kHelpFile};
    const auto item = [about](int index) {
        char text[kAboutBuffer] = "";
        // The buffer starts empty, so an index the model does not fill gives an empty string.
        about(index, text);
        text[kAboutBuffer - 1] = '\0';
        return std::string(text);
    };
    std::string helpFile = item(MODEL_ABOUT_HELP_FILE);
    QStringList lines;
    for (const int index : {MODEL_ABOUT_TITLE, MODEL_ABOUT_COPYRIGHT, MODEL_ABOUT_MAKER})
        lines << platform::fromCp1252(item(index).c_str());
    return {lines, helpFile.empty() ? std::string(kHelpFile) : helpFile};
}

void showAboutModel(QWidget* owner, const std::string& modelStem, const std::string& modelName,
                    const QPixmap& picture) {
    // No emblem is passed, so only the model's picture shows. The title uses modelName, while the
    // text lines come from the plugin when it has an about export.
    const auto [lines, helpFile] = modelAbout(modelStem, modelName);
    AboutBox box(owner, QObject::tr("About ") + platform::fromCp1252(modelName.c_str()), picture, {}, lines,
                 helpFile);
    box.exec();
}

} // namespace tilma::host::ui
