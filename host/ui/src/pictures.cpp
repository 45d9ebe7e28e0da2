// The host's pictures and those of model plug-ins.

#include "tilma/host/ui/pictures.h"

#include "TILMAMOD.h"

#include "tilma/models/model_plugin.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into this static library; its resources are registered on first use.
static void registerHostResources() {
    Q_INIT_RESOURCE(host);
}

namespace tilma::host::ui {

namespace {

// No picture comes near this; a model that claims more gives none.
constexpr int kLargestPicture = 8 * 1024 * 1024;

QPixmap renderSvg(QSvgRenderer& renderer, QSize size) {
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap renderResource(const char* name, QSize size) {
    static const bool registered = (registerHostResources(), true);
    (void)registered;
    QSvgRenderer renderer(QString::fromLatin1(name));
    return renderSvg(renderer, size);
}

const QPixmap& toolbarStrip() {
    static const QPixmap strip =
        renderResource(":/tilma/host/toolbar.svg", QSize(kToolbarColumns * kToolbarCell, 3 * kToolbarCell));
    return strip;
}

} // namespace

QPixmap toolbarCell(int column, ButtonFace face) {
    return toolbarStrip().copy(column * kToolbarCell, static_cast<int>(face) * kToolbarCell, kToolbarCell,
                               kToolbarCell);
}

QPixmap hostPicture() {
    return renderResource(":/tilma/host/picture103.svg", QSize(kPictureWidth, kPictureHeight));
}

QPixmap aboutEmblem() {
    return renderResource(":/tilma/host/about138.svg", QSize(96, 96));
}

QIcon programIcon() {
    return QIcon(renderResource(":/tilma/host/tilma.svg", QSize(64, 64)));
}

QPixmap pictureFromBytes(const QByteArray& bytes) {
    QPixmap picture;
    if (picture.loadFromData(bytes, "PNG"))
        return picture;
    QSvgRenderer renderer(bytes);
    return renderSvg(renderer, QSize(kPictureWidth, kPictureHeight));
}

QPixmap modelPicture(const std::string& pluginPath) {
    const plugins::PluginHandle plugin = plugins::pluginFile(pluginPath);
    const auto picture =
        reinterpret_cast<ModelPictureFn>(plugin ? plugin->symbol(models::kModelPictureExportName) : nullptr);
    if (!picture)
        return {};
    const int size = picture(nullptr, 0);
    if (size <= 0 || size > kLargestPicture)
        return {};
    QByteArray bytes(size, '\0');
    // The model is asked again for exactly the size it gave; a different answer is not trusted.
    if (picture(bytes.data(), size) != size)
        return {};
    return pictureFromBytes(bytes);
}

} // namespace tilma::host::ui
