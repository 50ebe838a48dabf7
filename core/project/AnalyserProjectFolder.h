#pragma once

// The folder of the project the analyser has open. Whoever opens or closes the analyser's project
// sets it; measurements that keep files beside the project's results (raw recordings) read it
// when a run sets them up. Empty while no project is open. Safe from any thread.

#include <string>
#include <string_view>

namespace k6200 {

void setAnalyserProjectFolder(std::wstring_view folder);
std::wstring analyserProjectFolder();

} // namespace k6200
