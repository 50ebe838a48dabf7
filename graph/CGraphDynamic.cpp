/*
 * Decides which cursor, zoom and shift steps the view still allows. Cursor tests use the usable
 * limits, which a derived graph may narrow, while window tests use the full range first_ to last_.
 */
#include "graph/CGraphDynamic.h"

#include "core/buffer/DataBuffer.h"

bool CGraphDynamic::canMoveCursorRight() const
{
    return hasData() && view().cursor() < lastUsableIndex();
}

bool CGraphDynamic::canMoveCursorLeft() const
{
    return hasData() && firstUsableIndex() < view().cursor();
}

bool CGraphDynamic::canZoomInX() const
{
    return hasData() && view().width() > leastWidth_;
}

bool CGraphDynamic::canZoomOutX() const
{
    return hasData() && (view().start() > first_ || view().end() < last_);
}

bool CGraphDynamic::canShiftLeft() const
{
    return hasData() && first_ < view().start();
}

bool CGraphDynamic::canShiftRight() const
{
    return hasData() && view().end() < last_;
}

void CGraphDynamic::setup()
{
    CGraph::setup();
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    // A zoom spectrum passes its own start; other results pass 0.
    updateView(static_cast<int>(dataBuffer()->currentHeader->dataLength),
        params.isZoomSpectrum() ? params.getZoomStart() : 0.0);
}
