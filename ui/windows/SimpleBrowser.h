#pragma once

#include <QTextBrowser>

#include <functional>
#include <string>

#include "ui/keys/KeyRouting.h"

// Shows HTML pages from files: the help. Links lead only to other local files and to places in
// a page; addresses on the network are refused, so nothing is ever fetched. The keypad moves
// through the page: arrows scroll, F2 and F3 turn pages, Tab goes to the next link and Enter
// follows it.
class SimpleBrowser : public QTextBrowser, public KeyFilter {
public:
    // Asked before each navigation; true cancels it.
    using BeforeNavigate = std::function<bool(const QUrl& url)>;

    explicit SimpleBrowser(QWidget* parent = nullptr);

    // A file path or a file URL; false when the address is refused (not a local file).
    bool navigate(const QUrl& address);
    bool navigate(const std::wstring& path);
    int refusedCount() const { return refused_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    // Nothing from the network; local files only.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void followLink(const QUrl& link);
    void pressInBrowser(int qtKey);

    BeforeNavigate beforeNavigate_;
    int refused_ = 0;
};
