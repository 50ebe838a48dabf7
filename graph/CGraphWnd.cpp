/*
 * Keeps a page of graphs, one per data buffer, and passes keys, layout and redraws on to them.
 * all_ owns the graphs, page_ holds bare pointers to those not excluded, and selected_ is an index
 * into page_. Builders fill all_, after which rebuildPage derives page_ and the selection, links
 * the graphs and lays them out, and the layout brings the status bar, soft keys and contents up to
 * date. Since page_ does not own anything, it has to be emptied before graphs in all_ are
 * destroyed. The live and the trend view share these lists, with the trend state telling them
 * apart.
 */
#include "graph/CGraphWnd.h"

#include <QPainter>

#include <algorithm>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/TreeNode.h"
#include "core/settings/ModuleSettings.h"
#include "core/util/FileTime.h"
#include "graph/GraphFactory.h"
#include "graph/model/GraphPageLayout.h"
#include "graph/model/GraphPageStatus.h"
#include "graph/model/GraphSetModel.h"
#include "text/sections/ButtonsTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"

using namespace softkeys;

namespace {

// Rows a live trend keeps when it is full, and rows it holds.
constexpr uint32_t liveTrendKeep = 10000;
constexpr uint32_t liveTrendCapacity = 12000;

} // namespace

CGraphWnd::CGraphWnd(QWidget* parent, CMyStatusBar* statusBar, k6200::GraphSetModel* sets)
    : QWidget(parent)
    , MessageReceiver(this)
    , statusBar_(statusBar)
    , sets_(sets)
{
    edit_.mode = ModeSelect;
}

CGraphWnd::~CGraphWnd()
{
    // The preview layer and the bare pointers in page_ go before the graphs they could refer to.
    preview_.reset();
    page_.clear();
    all_.clear();
    // Only an active window puts its own pictures and texts on the soft keys, so an inactive one
    // leaves the bar alone.
    if (active_)
        SoftKeyBar::refreshStandardKeyIcons();
}

std::unique_ptr<CGraph> CGraphWnd::CreateGraph(k6200::DataBuffer* buffer, bool views)
{
    const int type = static_cast<int>(buffer->currentParams->dataType());
    // Types outside 1 to 28 get no graph, and the callers must cope with null.
    if (type < 1 || type > 28)
        return nullptr;
    return GraphFactory::instance().create(type, views);
}

// ---- building the graph lists

CGraph* CGraphWnd::addGraph(bool selectIt, k6200::DataBuffer* buffer, bool views, uint32_t afterNode)
{
    // The graph is created before anything is changed, so a failure leaves the list and the
    // selection as they were. The new graph goes into all_ alone; it shows up on the page after a
    // rebuildPage.
    std::unique_ptr<CGraph> graph = CreateGraph(buffer, views);
    if (!graph)
        return nullptr;
    if (CGraph* old = selectedGraph())
        old->SetActive(false, false);
    graph->Attach(this, buffer);
    graph->SetActive(selectIt, selectIt && focusRule());
    // Node 0 or a node that isn't found puts the graph at the end.
    auto place = all_.end();
    if (afterNode != 0) {
        for (auto it = all_.begin(); it != all_.end(); ++it)
            if (static_cast<uint32_t>((*it)->nodeNumber()) == afterNode)
                place = it + 1;
    }
    // The returned pointer stays good when all_ grows later, because the vector moves the owners
    // and not the graphs.
    return all_.insert(place, std::move(graph))->get();
}

void CGraphWnd::clear()
{
    page_.clear();
    all_.clear();
    selected_ = 0;
    firstShown_ = lastShown_ = -1;
    maximised_ = false;
    if (statusBar_) {
        statusBar_->setRowText(L"", 0, CMyStatusBar::Right);
        statusBar_->setRowText(L"", 1, CMyStatusBar::Right);
    }
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

bool CGraphWnd::addBufferGraph(k6200::DataBuffer* buffer)
{
    if (!addGraph(true, buffer, false, 0))
        return false;
    if (edit_.mode == ModeRecordPreview)
        onModeKey();
    rebuildPreviewLayer();
    rebuildPage();
    return true;
}

void CGraphWnd::rebuildPreviewLayer()
{
    // The layer is made anew each time and exists only in the live view with a record player
    // present. Otherwise preview_ stays null, which the other methods check for.
    preview_.reset();
    k6200::RecordPlayer* player = k6200::InstrumentState::instance().recordPlayer();
    if (trendState().mode != 0 || !player)
        return;
    preview_ = std::make_unique<LayerWndRecPreview>();
    preview_->create(player, this, QRect(0, 0, width(), GuiResources::instance().valueBoxHeight()));
    preview_->setActive(edit_.mode == ModeRecordPreview, active_);
}

void CGraphWnd::onSignalSourceChanged()
{
    rebuildPreviewLayer();
    layout();
}

void CGraphWnd::buildLive(uint32_t selectNode, bool maximised)
{
    clear();
    // The mode must be set before rebuildPreviewLayer, which makes no layer unless it is 0.
    trendState().mode = 0;
    maximised_ = maximised;
    if (sets_ && sets_->setBuffers()) {
        // The graph of the wanted node is marked active here, and rebuildPage turns that mark into
        // selected_.
        for (const auto& buffer : *sets_->setBuffers())
            addGraph(buffer->getNode() && buffer->getNode()->id == selectNode, buffer.get(), false, 0);
    }
    rebuildPreviewLayer();
    rebuildPage();
    if (statusBar_)
        statusBar_->setRowText(L"", 1, CMyStatusBar::Right);
}

void CGraphWnd::buildTrend(uint32_t selectNode, bool maximised)
{
    if (!sets_)
        return;
    clear();
    TrendState& trend = trendState();
    trend.mode = 1;
    maximised_ = maximised;
    preview_.reset();
    FILETIME start;
    FILETIME end;
    sets_->trendTimeRange(start, end);
    trend.start = fileTimeTicks(start);
    trend.end = fileTimeTicks(end);
    // The view opens at the newest result, with the time axis over the whole range.
    trend.axisStart = trend.start;
    trend.position = trend.end;
    trend.axisEnd = trend.end;
    if (sets_->trendBuffers()) {
        for (const auto& buffer : *sets_->trendBuffers())
            addGraph(buffer->getNode() && buffer->getNode()->id == selectNode, buffer.get(), true, 0);
    }
    // The rebuild is forced because clear has emptied page_, even if no graph changes its excluded
    // state.
    applyTrendPosition(true);
    // The arrows go over to stepping through time only if there is a result range to move in. The
    // mode is set directly, so its sub-mode has to be checked afterwards.
    if (edit_.mode != ModeTrend && hasSelection() && (trendCanBack() || trendCanForward())) {
        edit_.mode = ModeTrend;
        edit_.checkSubMode(context());
        updateSoftKeys();
    }
}

void CGraphWnd::rebuildTrend()
{
    // The selected node is read as an argument, before buildTrend clears the lists it comes from.
    buildTrend(selectedNodeId(), maximised_);
}

void CGraphWnd::syncWithSet(uint32_t selectNode)
{
    page_.clear();
    const auto* buffers = sets_ ? sets_->setBuffers() : nullptr;
    bool differs = false;
    if (buffers) {
        // The graphs match the set when number and order of the buffers agree. The size is
        // compared first, which keeps all_[i] within range. A match needs just the page rebuilt,
        // and a mismatch builds the graphs anew.
        differs = buffers->size() != all_.size();
        for (size_t i = 0; !differs && i < buffers->size(); ++i)
            differs = all_[i]->dataBuffer() != (*buffers)[i].get();
    }
    if (differs)
        buildLive(selectNode, maximised_);
    else
        rebuildPage();
}

bool CGraphWnd::addMeasurement(
    const k6200::MeasurementRecord& record, std::wstring_view name, const k6200::GraphViewSettings* view)
{
    if (!sets_)
        return false;
    // With nothing selected this is 0, which puts the new graph at the end.
    const uint32_t after = selectedNodeId();
    uint32_t selectNode = after;
    k6200::DataBuffer* buffer = sets_->addMeasurement(record, after, name, view);
    if (buffer) {
        // The graph goes behind the same node that was given to the set, so that syncWithSet can
        // find both in the same order and keep the existing graphs.
        addGraph(true, buffer, false, after);
        if (buffer->getNode())
            selectNode = buffer->getNode()->id;
    }
    syncWithSet(selectNode);
    // The new graph takes the keys from the record preview.
    if (edit_.mode == ModeRecordPreview)
        onModeKey();
    return buffer != nullptr;
}

void CGraphWnd::replaceMeasurement(uint32_t node, const k6200::MeasurementRecord& record, bool rename)
{
    if (!sets_)
        return;
    page_.clear();
    auto place = std::find_if(all_.begin(), all_.end(),
        [node](const std::unique_ptr<CGraph>& g) { return static_cast<uint32_t>(g->nodeNumber()) == node; });
    // The old graph is destroyed before the set replaces the buffer it reads. Its empty slot keeps
    // the place in all_, so until it is filled or erased no code may walk through all_ and use the
    // graphs.
    if (place != all_.end())
        place->reset();
    uint32_t selectNode = node;
    k6200::DataBuffer* buffer = sets_->replaceMeasurement(record, node, rename);
    std::unique_ptr<CGraph> graph = buffer ? CreateGraph(buffer, false) : nullptr;
    if (graph) {
        graph->Attach(this, buffer);
        graph->SetActive(true, focusRule());
        selectNode = static_cast<uint32_t>(graph->nodeNumber());
    }
    // With no new graph the empty slot must go, as syncWithSet looks into the graphs of all_.
    if (place != all_.end()) {
        if (graph)
            *place = std::move(graph);
        else
            all_.erase(place);
    }
    syncWithSet(selectNode);
}

void CGraphWnd::deleteSelected()
{
    if (!sets_ || !hasSelection())
        return;
    const size_t i = static_cast<size_t>(selected_);
    // The following graph takes over, or the previous one at the end of the page: of three graphs,
    // deleting index 0 selects the one at 1, and deleting index 2 also selects the one at 1. The
    // only graph has no successor.
    CGraph* next = i + 1 < page_.size() ? page_[i + 1] : i >= 1 ? page_[i - 1] : nullptr;
    uint32_t selectNode = 0;
    if (next) {
        next->SetActive(true, focusRule());
        selectNode = static_cast<uint32_t>(next->nodeNumber());
    }
    // The number is read while page_ still holds the graph.
    const auto node = static_cast<uint32_t>(page_[i]->nodeNumber());
    page_.clear();
    // The graph goes before its buffer.
    deleteGraph(node);
    sets_->removeMeasurement(node);
    syncWithSet(selectNode);
    if (edit_.mode == ModeRecordPreview)
        onModeKey();
}

void CGraphWnd::deleteGraph(uint32_t node)
{
    auto it = std::find_if(all_.begin(), all_.end(),
        [node](const std::unique_ptr<CGraph>& g) { return static_cast<uint32_t>(g->nodeNumber()) == node; });
    if (it != all_.end())
        all_.erase(it);
}

void CGraphWnd::rebuildPage()
{
    page_.clear();
    for (const auto& g : all_) {
        // If the active graph is excluded, the selection passes to the last page graph before it.
        // With A, B and C and B excluded, selected_ becomes 0, which is A. If there is none before
        // it, the -1 is brought to 0 below.
        if (g->isExcluded()) {
            if (g->isActive())
                selected_ = pageGraphCount() - 1;
            g->hide(0);
            g->SetActive(false, false);
            continue;
        }
        page_.push_back(g.get());
        if (g->isActive())
            selected_ = pageGraphCount() - 1;
    }
    // An empty page is tested first, because clamp needs an upper bound not below the lower one.
    selected_ = page_.empty() ? -1 : std::clamp(selected_, 0, pageGraphCount() - 1);
    linkGraphs();
    layout();
}

void CGraphWnd::linkGraphs()
{
    // Old links are dropped from the whole page first, so that no graph stays linked to one that
    // has left it. Then each graph is linked to each other one in both directions, 6 calls for
    // three graphs.
    for (CGraph* g : page_)
        g->clearLinks();
    for (CGraph* a : page_)
        for (CGraph* b : page_)
            if (a != b)
                a->linkGraph(b);
}

void CGraphWnd::layout()
{
    const int count = pageGraphCount();
    if (preview_)
        preview_->setGeometry(0, 0, width(), preview_->height());
    const int top = previewHeight();
    if (count == 0) {
        showPageStatus();
        updateMode();
        return;
    }
    selected_ = std::clamp(selected_, 0, count - 1);
    const bool focus = focusRule();
    // The selected graph gets the full height below the preview, and the others are hidden but
    // keep their index.
    if (maximised_ || count == 1) {
        for (int i = 0; i < count; ++i) {
            CGraph& g = *page_[static_cast<size_t>(i)];
            if (i == selected_) {
                g.showAt(QRect(0, top, width(), height() - top), i);
                g.SetActive(true, focus);
            } else {
                g.hide(i);
                g.SetActive(false, focus);
            }
        }
    } else {
        showPageStatus();
        std::vector<int> classes;
        classes.reserve(page_.size());
        for (CGraph* g : page_)
            classes.push_back(g->heightClass());
        // The former first graph goes in along with the selection, and the result gives the range
        // on show. tops and bottoms count from p.first: with first 2, graph 3 takes entry 1.
        const GraphPlacement p = placeGraphs(classes, classHeights_, selected_, firstShown_, top, height());
        for (int i = 0; i < count; ++i) {
            CGraph& g = *page_[static_cast<size_t>(i)];
            if (i < p.first || i > p.last) {
                g.hide(i);
                g.SetActive(i == selected_, focus);
                continue;
            }
            const size_t k = static_cast<size_t>(i - p.first);
            g.showAt(QRect(0, p.tops[k], width(), p.bottoms[k] - p.tops[k]), i);
            g.SetActive(i == selected_, focus);
        }
        // select and refresh use this range to tell which graphs are on show.
        firstShown_ = p.first;
        lastShown_ = p.last;
    }
    showPageStatus();
    updateMode();
    reloadAll(false);
}

// ---- selection and queries

bool CGraphWnd::hasSelection() const
{
    // A valid index is not enough, the graph must be active too. While page_ is empty between two
    // rebuilds there is no selection, and selectedNodeId gives 0.
    return selected_ >= 0 && selected_ < pageGraphCount() && page_[static_cast<size_t>(selected_)]->isActive();
}

CGraph* CGraphWnd::selectedGraph() const
{
    return hasSelection() ? page_[static_cast<size_t>(selected_)] : nullptr;
}

k6200::DataBuffer* CGraphWnd::selectedDataBuffer() const
{
    return hasSelection() ? selectedGraph()->dataBuffer() : nullptr;
}

uint32_t CGraphWnd::selectedNodeId() const
{
    return hasSelection() ? static_cast<uint32_t>(selectedGraph()->nodeNumber()) : 0;
}

k6200::TreeNode* CGraphWnd::selectedNode() const
{
    return hasSelection() ? selectedGraph()->dataBuffer()->getNode() : nullptr;
}

void CGraphWnd::collectMarkedGraphs(std::vector<CGraph*>& list) const
{
    // The search covers the excluded graphs as well, in the order of all_, and appends to the list
    // without clearing it. Graphs without a node or a measurement are passed over.
    for (const std::unique_ptr<CGraph>& graph : all_) {
        const k6200::TreeNode* node = graph->dataBuffer()->getNode();
        const k6200::MeasurementRecord* record = node != nullptr ? node->content.measurement() : nullptr;
        if (record != nullptr && record->inRoute != 0) {
            list.push_back(graph.get());
        }
    }
}

bool CGraphWnd::graphHasFocus() const
{
    return hasSelection() && (!preview_ || !preview_->isActive());
}

bool CGraphWnd::focusRule() const
{
    return active_ && edit_.mode != ModeRecordPreview;
}

bool CGraphWnd::select(int index)
{
    if (page_.empty())
        return false;
    index = std::clamp(index, 0, pageGraphCount() - 1);
    // The old graph has to be found before selected_ changes, as selectedGraph goes by that index.
    if (CGraph* old = selectedGraph())
        old->SetActive(false, false);
    selected_ = index;
    page_[static_cast<size_t>(index)]->SetActive(true, focusRule());
    // A graph outside the range on show needs a new layout, and so does any change while
    // maximised, where a different graph must fill the window. Otherwise the graphs can stay where
    // they are.
    if (index < firstShown_ || index > lastShown_ || maximised_) {
        layout();
    } else {
        updateMode();
        showPageStatus();
    }
    showTrendStatus();
    return true;
}

bool CGraphWnd::selectNode(uint32_t node)
{
    // Only the graphs on the page are searched, so an excluded node gives false and leaves the
    // selection alone.
    for (int i = 0; i < pageGraphCount(); ++i)
        if (static_cast<uint32_t>(page_[static_cast<size_t>(i)]->nodeNumber()) == node)
            return select(i);
    return false;
}

void CGraphWnd::setActive(bool active)
{
    if (active == active_)
        return;
    // The flag is set first because focusRule depends on it.
    active_ = active;
    if (CGraph* g = selectedGraph()) {
        g->SetActive(true, focusRule());
        g->Reload();
    }
    if (preview_ && edit_.mode == ModeRecordPreview)
        preview_->setActive(true, active_);
    if (active_)
        updateSoftKeys();
}

void CGraphWnd::moveSelectedTo(int index)
{
    if (!hasSelection() || index < 0 || index >= pageGraphCount())
        return;
    CGraph* moving = page_[static_cast<size_t>(selected_)];
    CGraph* other = page_[static_cast<size_t>(index)];
    auto find = [this](CGraph* g) {
        return std::find_if(all_.begin(), all_.end(), [g](const std::unique_ptr<CGraph>& p) { return p.get() == g; });
    };
    // Places in all_ are looked up by pointer, since they differ from page indexes when graphs are
    // excluded: with B excluded from A, B and C, C has page index 1 but place 2.
    const auto a = find(moving);
    const auto b = find(other);
    if (a == all_.end() || b == all_.end())
        return;
    // The set, all_ and page_ are swapped alike. If one were left out, the next syncWithSet would
    // find a different order and build the graphs anew.
    if (sets_)
        sets_->swapMeasurements(static_cast<uint32_t>(other->nodeNumber()), static_cast<uint32_t>(moving->nodeNumber()));
    std::iter_swap(a, b);
    std::swap(page_[static_cast<size_t>(selected_)], page_[static_cast<size_t>(index)]);
    selected_ = index;
    layout();
}

void CGraphWnd::setModified()
{
    if (sets_)
        sets_->setModified();
}

// ---- keys

EditContext CGraphWnd::context() const
{
    // edit_ gets a fresh snapshot of the page with each question, so a context must not be kept
    // across a change of the selection.
    EditContext c;
    c.graph = selectedGraph();
    c.index = selected_;
    c.count = pageGraphCount();
    if (CGraph* g = selectedGraph())
        c.windowCount = g->dataBuffer()->currentParams->getChannelCount();
    c.layer = preview_.get();
    c.trendView = trendState().mode == 1;
    c.trendCanBack = trendCanBack();
    c.trendCanForward = trendCanForward();
    return c;
}

bool CGraphWnd::trendCanBack() const
{
    const TrendState& t = trendState();
    // Outside the trend view there is nothing to step through, whatever the times say.
    return t.mode == 1 && t.position > t.start;
}

bool CGraphWnd::trendCanForward() const
{
    const TrendState& t = trendState();
    return t.mode == 1 && t.position < t.end;
}

bool CGraphWnd::onKey(uint32_t virtualKey, int repeats)
{
    bool done = false;
    switch (virtualKey) {
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down:
        done = onArrowKey(virtualKey, repeats);
        break;
    case vk::Tab:
        return onModeKey();
    case vk::F10:
        return onSubModeKey();
    // The key counts as handled even when there is nothing to toggle, so the result is not passed
    // on.
    case vk::F2:
        toggleMaximised();
        return true;
    case vk::F3:
        showProperties();
        return true;
    default:
        return false;
    }
    updateSoftKeys();
    return done;
}

bool CGraphWnd::onArrowKey(uint32_t virtualKey, int repeats)
{
    switch (virtualKey) {
    case vk::Left:
        return cursorLeft(repeats);
    case vk::Right:
        return cursorRight(repeats);
    case vk::Up:
        return onArrow(VerticalArrow::Up, repeats);
    case vk::Down:
        return onArrow(VerticalArrow::Down, repeats);
    default:
        return false;
    }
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

bool CGraphWnd::onArrow(VerticalArrow arrow, int repeats)
{
    const EditContext c = context();
    if (!edit_.canStep(c, arrow))
        return false;
    const bool up = arrow == VerticalArrow::Up;
    switch (edit_.mode) {
    case ModeSelect: {
        // Up means a lower index. Sub-mode 0 moves the selection to the neighbour, and otherwise
        // the graph itself changes places with it.
        const int target = selected_ + (up ? -1 : 1);
        if (edit_.selectionSubMode == 0)
            select(target);
        else
            moveSelectedTo(target);
        break;
    }
    case ModeTrend:
        up ? trendBack(repeats) : trendForward(repeats);
        break;
    default:
        edit_.step(c, arrow, repeats);
        // Shifting or resizing the window marks the set as modified; the other modes that reach
        // this point don't.
        if (edit_.mode == ModeWindowShift || edit_.mode == ModeWindowLength)
            setModified();
        break;
    }
    return true;
}

bool CGraphWnd::onModeKey()
{
    const int before = edit_.mode;
    edit_.nextMode(context());
    // The keys may pass between the preview and the graph here, so both are told who is active
    // now. If there is no other mode to go to, nothing but the soft keys is refreshed.
    if (edit_.mode != before) {
        if (preview_)
            preview_->setActive(edit_.mode == ModeRecordPreview, active_);
        if (CGraph* g = selectedGraph())
            g->SetActive(true, focusRule());
        showPageStatus();
    }
    updateSoftKeys();
    return true;
}

bool CGraphWnd::onSubModeKey()
{
    edit_.nextSubMode(context());
    updateSoftKeys();
    return true;
}

bool CGraphWnd::toggleMaximised()
{
    if (edit_.mode == ModeRecordPreview || pageGraphCount() < 2)
        return false;
    maximised_ = !maximised_;
    // With a single graph on show, the arrows go from selecting to zooming, provided the graph can
    // zoom.
    if (maximised_ && edit_.mode == ModeSelect && selectedGraph() && selectedGraph()->canZoom()) {
        edit_.mode = ModeZoom;
        edit_.checkSubMode(context());
    }
    layout();
    updateSoftKeys();
    return false;
}

bool CGraphWnd::canShowProperties() const
{
    return edit_.mode != ModeRecordPreview && selectedGraph() && selectedGraph()->canShowProperties();
}

bool CGraphWnd::showProperties()
{
    if (canShowProperties() && selectedGraph()->ShowProperties()) {
        layout();
        setModified();
    }
    updateSoftKeys();
    return false;
}

void CGraphWnd::updateMode()
{
    edit_.updateMode(context());
    updateSoftKeys();
}

void CGraphWnd::updateSoftKeys()
{
    // The soft key bar is shared, so an inactive window must not write to it.
    if (!active_)
        return;
    SoftKeyBar& bar = SoftKeyBar::normal();
    BtnWindows& captions = BtnWindows::instance();
    const EditKeys k = softKeys();
    captions.setKeyCaptionsVisible(true);
    bar.setKeyText(F10Key, KeyPictureId::None, k.modeCaption, true);
    bar.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.ArrowSwitch, k.modeKey);
    bar.setKey(F2Key, KeyPictureId::None, &ButtonsTexts.MinMaxGraph, k.maxMinKey);
    bar.setKey(F3Key, KeyPictureId::None, &ButtonsTexts.GraphProperties, canShowProperties());
    // In the preview the layer sets the remaining keys itself, so the arrow texts and captions
    // below are skipped.
    if (k.previewKeys) {
        if (preview_)
            preview_->updateSoftKeys();
        return;
    }
    // Up and Down keep their present pictures here, and the branches below replace them if the
    // mode asks for certain icons. Left and Right have fixed ones.
    bar.setKeyText(UpKey, bar.entry(UpKey).picture, L"", k.up);
    bar.setKeyText(DownKey, bar.entry(DownKey).picture, L"", k.down);
    bar.setKeyText(LeftKey, KeyPictureId::Left, L"", k.left);
    bar.setKeyText(RightKey, KeyPictureId::Right, L"", k.right);
    if (k.arrows == ArrowIcons::UpDown) {
        bar.setKeyIcon(UpKey, KeyPictureId::Up);
        bar.setKeyIcon(DownKey, KeyPictureId::Down);
    } else if (k.arrows == ArrowIcons::LeftRight) {
        bar.setKeyIcon(UpKey, KeyPictureId::Left);
        bar.setKeyIcon(DownKey, KeyPictureId::Right);
    }
    captions.setSecondKeyCaption(k.arrowCaption);
    captions.setFirstKeyCaption(k.cursorCaption);
}

// ---- display

void CGraphWnd::applySpecSettings()
{
    for (const auto& g : all_) {
        k6200::DataBuffer& buffer = *g->dataBuffer();
        // The view settings sit in the buffer's node record, so they are written under the
        // buffer's lock. Excluded graphs are changed too.
        std::lock_guard lock(buffer);
        ModuleSettings::live().spec.applyTo(buffer.nodeRecord().view);
    }
    setModified();
}

void CGraphWnd::restartTrends()
{
    setTrendSpanMinutes(trendState(), ModuleSettings::live().runup.onlineTrendMinutes);
    for (CGraph* g : page_)
        g->restartLiveTrend(liveTrendKeep, liveTrendCapacity);
}

void CGraphWnd::refresh()
{
    const int count = pageGraphCount();
    if (count == 0)
        return;
    const bool single = maximised_ || count == 1;
    // Only graphs on show are refreshed. The clamp also turns the initial -1 of firstShown_ and
    // lastShown_ into 0.
    const int from = single ? selected_ : std::clamp(firstShown_, 0, count - 1);
    const int to = single ? selected_ : std::clamp(lastShown_, 0, count - 1);
    for (int i = from; i <= to; ++i)
        page_[static_cast<size_t>(i)]->refresh();
    if (preview_)
        preview_->refresh();
    // After a reload the available modes are worked out once more as soon as the selected buffer
    // has a result. Until then the question is repeated at each refresh.
    if (reloadPending_) {
        bool hasResult = false;
        if (k6200::DataBuffer* buffer = selectedDataBuffer()) {
            // The flag is copied under the lock, which is released again before updateMode runs.
            std::lock_guard lock(*buffer);
            hasResult = buffer->hasResult;
        }
        if (hasResult) {
            updateMode();
            reloadPending_ = false;
        }
    }
}

void CGraphWnd::reloadAll(bool clearNotes)
{
    showPageStatus();
    showTrendStatus();
    for (CGraph* g : page_) {
        if (clearNotes)
            g->setSubtitle(L"");
        g->Reload();
    }
    reloadPending_ = true;
    if (preview_)
        preview_->refreshAll();
}

std::wstring CGraphWnd::pageStatus() const
{
    return pageStatusText(edit_.mode == ModeRecordPreview, pageGraphCount(), selected_, maximised_);
}

void CGraphWnd::showPageStatus()
{
    if (statusBar_)
        statusBar_->setRowText(pageStatus(), 0, CMyStatusBar::Right);
}

void CGraphWnd::showTrendStatus()
{
    const TrendState& trend = trendState();
    if (!statusBar_ || trend.mode != 1)
        return;
    int32_t selected = -1;
    int count = 0;
    if (k6200::DataBuffer* buffer = selectedDataBuffer()) {
        std::lock_guard lock(*buffer);
        int32_t below = 0;
        int32_t above = 0;
        // A failed lookup counts as no selection, whatever the call has left in the number.
        if (!buffer->getSelectedResult(selected, below, above))
            selected = -1;
        count = static_cast<int>(buffer->getResultCount());
    }
    statusBar_->setRowText(trendStatusText(trend, selected, count), 1, CMyStatusBar::Right);
}

// ---- trend view

void CGraphWnd::applyTrendPosition(bool force)
{
    bool excludedChanged = false;
    // The |= calls each graph, where || would stop at the first change and leave the later graphs
    // at the old time.
    for (const auto& g : all_)
        excludedChanged |= g->showHistoryResult(trendState().position);
    if (excludedChanged || force)
        rebuildPage();
    showTrendStatus();
}

bool CGraphWnd::trendForward(int repeats)
{
    TrendState& trend = trendState();
    // The end is the starting value for the search. A selected graph looks through its own
    // results, and without one the set is asked. At position 100 with a jump of 50 and the end at
    // 120, the target 150 lies beyond it and the position becomes 120.
    int64_t candidate = trend.end;
    const int64_t target = trend.position + trendJump(trend, repeats);
    if (CGraph* g = selectedGraph()) {
        g->nextResultTime(candidate, target, trendPlotPixels(repeats));
    } else if (target >= trend.end) {
        candidate = trend.end;
    } else if (target < trend.start) {
        candidate = trend.start;
    } else if (sets_) {
        FILETIME next = fileTimeFromTicks(candidate);
        sets_->trendNextResultTime(fileTimeFromTicks(target), next);
        candidate = fileTimeTicks(next);
    }
    // Without a move there is nothing to show anew, and the caller learns that the step failed.
    if (candidate == trend.position)
        return false;
    trend.position = candidate;
    applyTrendPosition(false);
    return true;
}

bool CGraphWnd::trendBack(int repeats)
{
    TrendState& trend = trendState();
    // This mirrors trendForward, with the start as the starting value: at position 100 with a jump
    // of 50 and the start at 80, the target 50 gives 80 when no graph is selected.
    int64_t candidate = trend.start;
    const int64_t target = trend.position - trendJump(trend, repeats);
    if (CGraph* g = selectedGraph()) {
        g->previousResultTime(candidate, target, trendPlotPixels(repeats));
    } else if (target > trend.end) {
        candidate = trend.end;
    } else if (target <= trend.start) {
        candidate = trend.start;
    } else if (sets_) {
        FILETIME previous = fileTimeFromTicks(candidate);
        sets_->trendPrevResultTime(fileTimeFromTicks(target), previous);
        candidate = fileTimeTicks(previous);
    }
    if (candidate == trend.position)
        return false;
    trend.position = candidate;
    applyTrendPosition(false);
    return true;
}

void CGraphWnd::clearLastResult()
{
    TrendState& trend = trendState();
    // The time of the result to be removed is kept, as trend.end changes below while the buffers
    // and the set still need it.
    const int64_t last = trend.end;
    // A position on the last result first moves to the one before it, so that it doesn't stay on a
    // time that is about to go.
    if (trend.position == trend.end) {
        if (trend.position > trend.start) {
            FILETIME previous = fileTimeFromTicks(trend.start);
            if (sets_)
                sets_->trendPrevResultTime(fileTimeFromTicks(trend.position), previous);
            trend.position = fileTimeTicks(previous);
        } else {
            // With the only result gone, the start lies above the end. That marks an empty range
            // in which neither trendCanBack nor trendCanForward holds.
            trend.position = 0;
            trend.start = INT64_MAX;
            trend.end = 0;
        }
    }
    for (const auto& g : all_) {
        k6200::DataBuffer& buffer = *g->dataBuffer();
        std::lock_guard lock(buffer);
        buffer.removeLastStoredResult(fileTimeFromTicks(last));
    }
    if (sets_) {
        sets_->markResultsForSave(fileTimeFromTicks(last));
        FILETIME start;
        FILETIME end;
        // The range is asked for after the removal, so it no longer counts the removed result, and
        // the axis limits below follow it.
        sets_->trendTimeRange(start, end);
        trend.start = fileTimeTicks(start);
        trend.end = fileTimeTicks(end);
    }
    trend.axisStart = trend.start;
    trend.axisEnd = trend.end;
    for (const auto& g : all_)
        g->resetViews();
    // The page is rebuilt in any case, because the graphs' views have just been reset.
    applyTrendPosition(true);
}

// ---- window events

bool CGraphWnd::event(QEvent* event)
{
    if (dispatchPosted(event))
        return true;
    return QWidget::event(event);
}

void CGraphWnd::onMessage(uint32_t message, uintptr_t, intptr_t lParam)
{
    // The message carries the graph's index on the page, which select brings into range if the
    // page has shrunk since it was posted.
    if (message == CGraph::graphActivatedEvent) {
        select(static_cast<int>(lParam));
        updateSoftKeys();
    } else if (message == CGraph::graphDoubleClickEvent) {
        toggleMaximised();
    }
}

void CGraphWnd::resizeEvent(QResizeEvent*)
{
    // A window without an area has no room to divide, so its graphs keep their places until it
    // gets one.
    if (width() >= 1 && height() >= 1)
        layout();
}

void CGraphWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const GuiResources& gui = GuiResources::instance();
    // An empty page looks like a dialog, and otherwise the scheme's background fills whatever the
    // graphs leave uncovered.
    painter.fillRect(rect(),
        toQColor(page_.empty() ? gui.colour(FixedColour::DialogBackground) : gui.scheme()[ColourScheme::Background]));
}
