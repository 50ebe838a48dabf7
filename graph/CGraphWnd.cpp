#include "graph/CGraphWnd.h"

#include <QPainter>

#include "core/buffer/DataBuffer.h"
#include "graph/GraphFactory.h"
#include "graph/model/GraphPageLayout.h"
#include "graph/model/GraphPageStatus.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

CGraphWnd::CGraphWnd(QWidget* parent)
    : QWidget(parent)
{
    edit_.mode = ModeSelect;
}

CGraphWnd::~CGraphWnd() = default;

std::unique_ptr<CGraph> CGraphWnd::CreateGraph(k6200::DataBuffer* buffer, bool views)
{
    const int type = static_cast<int>(buffer->currentParams->dataType());
    if (type < 1 || type > 28)
        return nullptr;
    return GraphFactory::instance().create(type, views);
}

bool CGraphWnd::addBufferGraph(k6200::DataBuffer* buffer)
{
    std::unique_ptr<CGraph> graph = CreateGraph(buffer, false);
    if (!graph)
        return false;
    if (CGraph* old = selectedGraph())
        old->SetActive(false, false);
    graph->Attach(this, buffer);
    graphs_.push_back(std::move(graph));
    selected_ = pageGraphCount() - 1;
    linkGraphs();
    layout();
    return true;
}

void CGraphWnd::clear()
{
    graphs_.clear();
    selected_ = 0;
    firstShown_ = lastShown_ = -1;
    maximised_ = false;
}

CGraph* CGraphWnd::selectedGraph() const
{
    return graphs_.empty() ? nullptr : graphs_[static_cast<size_t>(selected_)].get();
}

EditContext CGraphWnd::context() const
{
    EditContext c;
    c.graph = selectedGraph();
    c.index = selected_;
    c.count = pageGraphCount();
    if (CGraph* g = selectedGraph())
        c.windowCount = g->dataBuffer()->currentParams->getChannelCount();
    return c;
}

void CGraphWnd::linkGraphs()
{
    for (auto& g : graphs_)
        g->clearLinks();
    for (auto& a : graphs_)
        for (auto& b : graphs_)
            if (a != b)
                a->linkGraph(b.get());
}

void CGraphWnd::updateMode()
{
    edit_.updateMode(context());
}

void CGraphWnd::layout()
{
    const int count = pageGraphCount();
    if (count == 0) {
        updateMode();
        return;
    }
    selected_ = std::clamp(selected_, 0, count - 1);
    const bool focus = active_ && edit_.mode != ModeRecordPreview;
    if (maximised_ || count == 1) {
        for (int i = 0; i < count; ++i) {
            CGraph& g = *graphs_[static_cast<size_t>(i)];
            if (i == selected_) {
                g.showAt(QRect(0, 0, width(), height()), i);
                g.SetActive(true, focus);
            } else {
                g.hide(i);
                g.SetActive(false, false);
            }
        }
    } else {
        std::vector<int> classes;
        for (auto& g : graphs_)
            classes.push_back(g->heightClass());
        const GraphPlacement p = placeGraphs(classes, classHeights_, selected_, firstShown_, 0, height());
        for (int i = 0; i < count; ++i) {
            CGraph& g = *graphs_[static_cast<size_t>(i)];
            if (i < p.first || i > p.last) {
                g.hide(i);
                g.SetActive(false, false);
                continue;
            }
            const size_t k = static_cast<size_t>(i - p.first);
            g.showAt(QRect(0, p.tops[k], width(), p.bottoms[k] - p.tops[k]), i);
            g.SetActive(i == selected_, i == selected_ && focus);
        }
        firstShown_ = p.first;
        lastShown_ = p.last;
    }
    updateMode();
    reloadAll();
}

bool CGraphWnd::select(int index)
{
    if (graphs_.empty())
        return false;
    index = std::clamp(index, 0, pageGraphCount() - 1);
    if (CGraph* old = selectedGraph())
        old->SetActive(false, false);
    selected_ = index;
    if (index < firstShown_ || index > lastShown_ || maximised_) {
        layout();
    } else {
        selectedGraph()->SetActive(true, active_);
        updateMode();
    }
    return true;
}

void CGraphWnd::moveSelectedTo(int index)
{
    if (graphs_.empty() || index < 0 || index >= pageGraphCount())
        return;
    std::swap(graphs_[static_cast<size_t>(selected_)], graphs_[static_cast<size_t>(index)]);
    selected_ = index;
    layout();
}

bool CGraphWnd::cursorLeft(int repeats)
{
    const EditContext c = context();
    if (!edit_.canCursorLeft(c))
        return false;
    edit_.cursorLeft(c, repeats);
    return true;
}

bool CGraphWnd::cursorRight(int repeats)
{
    const EditContext c = context();
    if (!edit_.canCursorRight(c))
        return false;
    edit_.cursorRight(c, repeats);
    return true;
}

bool CGraphWnd::onUp(int repeats)
{
    const EditContext c = context();
    if (!edit_.canStepUp(c))
        return false;
    if (edit_.mode == ModeSelect) {
        if (edit_.selectionSubMode == 0)
            select(selected_ - 1);
        else
            moveSelectedTo(selected_ - 1);
    } else {
        edit_.onUp(c, repeats);
    }
    return true;
}

bool CGraphWnd::onDown(int repeats)
{
    const EditContext c = context();
    if (!edit_.canStepDown(c))
        return false;
    if (edit_.mode == ModeSelect) {
        if (edit_.selectionSubMode == 0)
            select(selected_ + 1);
        else
            moveSelectedTo(selected_ + 1);
    } else {
        edit_.onDown(c, repeats);
    }
    return true;
}

bool CGraphWnd::onModeKey()
{
    edit_.nextMode(context());
    return true;
}

bool CGraphWnd::onSubModeKey()
{
    edit_.nextSubMode(context());
    return true;
}

bool CGraphWnd::toggleMaximised()
{
    if (edit_.mode == ModeRecordPreview || pageGraphCount() < 2)
        return false;
    maximised_ = !maximised_;
    if (maximised_ && edit_.mode == ModeSelect && selectedGraph()->canZoom()) {
        edit_.mode = ModeZoom;
        edit_.checkSubMode(context());
    }
    layout();
    return false;
}

void CGraphWnd::refresh()
{
    const int count = pageGraphCount();
    if (count == 0)
        return;
    const bool single = maximised_ || count == 1;
    const int from = single ? selected_ : std::clamp(firstShown_, 0, count - 1);
    const int to = single ? selected_ : std::clamp(lastShown_, 0, count - 1);
    for (int i = from; i <= to; ++i)
        graphs_[static_cast<size_t>(i)]->refresh();
    updateMode();
}

void CGraphWnd::reloadAll()
{
    for (auto& g : graphs_)
        g->Reload();
}

std::wstring CGraphWnd::pageStatus() const
{
    return pageStatusText(edit_.mode == ModeRecordPreview, pageGraphCount(), selected_, maximised_);
}

void CGraphWnd::resizeEvent(QResizeEvent*)
{
    if (width() >= 1 && height() >= 1)
        layout();
}

void CGraphWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const GuiResources& gui = GuiResources::instance();
    painter.fillRect(rect(), toQColor(gui.scheme()[ColourScheme::Background]));
}
