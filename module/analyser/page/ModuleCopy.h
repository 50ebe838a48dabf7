#pragma once

#include <string>

class LocalizedText;
class Processor;

// Copies between the analyser page's modules.
namespace modulecopy {

// The local project folder of the module, made when missing.
std::wstring moduleFolder(int moduleId);
// The copy job under the progress dialog with the title.
void run(const LocalizedText& title, Processor& job);

} // namespace modulecopy
