/*
 * Displays local HTML pages and sends link clicks and keypad keys through its own checks. A
 * clicked or entered link arrives as anchorClicked, is resolved by followLink() and ends in
 * navigate(), which decides whether the source changes. Images and style sheets take a separate
 * path through loadResource(), and both paths add to the same refusal count.
 */
#include "ui/windows/SimpleBrowser.h"

#include <QKeyEvent>

#include "ui/model/VirtualKeys.h"
#include "ui/resources/QtDrawing.h"

namespace {

bool isLocal(const QUrl& url)
{
    // Relative addresses such as "page.html" have no scheme and count as local.
    return url.isLocalFile() || url.scheme().isEmpty();
}

} // namespace

SimpleBrowser::SimpleBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // Otherwise QTextBrowser would open a clicked link itself, without passing through navigate().
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
}

bool SimpleBrowser::navigate(const std::wstring& path)
{
    return navigate(QUrl::fromLocalFile(qText(path)));
}

bool SimpleBrowser::navigate(const QUrl& address)
{
    if (!isLocal(address)) {
        ++refused_;
        return false;
    }
    if (beforeNavigate_ && beforeNavigate_(address)) {
        return false;
    }
    setSource(address);
    return true;
}

void SimpleBrowser::followLink(const QUrl& link)
{
    navigate(source().resolved(link));
}

QVariant SimpleBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl resolved = source().resolved(name);
    if (!isLocal(resolved)) {
        ++refused_;
        return {};
    }
    return QTextBrowser::loadResource(type, resolved);
}

void SimpleBrowser::pressInBrowser(int qtKey)
{
    // Calls the handler directly, so the event lives on the stack and is never queued.
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
    keyPressEvent(&event);
}

bool SimpleBrowser::preTranslateKey(KeyMessage& key)
{
    // Releases are left unhandled; otherwise each key would act twice.
    if (!key.down) {
        return false;
    }
    switch (key.virtualKey) {
    case vk::Tab:
        focusNextPrevChild(true);
        return true;
    case vk::Return:
        pressInBrowser(Qt::Key_Return);
        return true;
    case vk::Up:
        pressInBrowser(Qt::Key_Up);
        return true;
    case vk::Down:
        pressInBrowser(Qt::Key_Down);
        return true;
    case vk::Left:
        pressInBrowser(Qt::Key_Left);
        return true;
    case vk::Right:
        pressInBrowser(Qt::Key_Right);
        return true;
    case vk::F2:
        pressInBrowser(Qt::Key_PageUp);
        return true;
    case vk::F3:
        pressInBrowser(Qt::Key_PageDown);
        return true;
    default:
        return false;
    }
}
