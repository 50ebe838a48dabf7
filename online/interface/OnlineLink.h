#pragma once

#include <memory>
#include <string>

namespace k6200 {

class OnlineInterface;

// The online link of a measurement run, when the online settings file asks for the result queue;
// null otherwise. projectName names the regulator file (empty without an open project).
std::unique_ptr<OnlineInterface> makeOnlineLink(const std::wstring& projectName);

} // namespace k6200
