#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/thread/Processor.h"

namespace k6200 {

class ProjectAnalyser;

// What the two set copiers share: the target folder, the name of the item being written (which the
// progress dialog offers when the user renames), the question about an existing target, and
// writing a set so that an existing target is replaced only by a complete new one.
class SetCopyJob : public Processor {
public:
    std::wstring targetName() const override;
    // The name is usable in the target folder and nothing carries it there yet.
    bool isTargetFree(const std::wstring& name) const override;

protected:
    enum class Step { Write, Skip, Cancel };

    void setCurrentName(std::wstring name);
    std::wstring currentName() const;
    void setTargetFolder(std::wstring folder) { targetFolder_ = std::move(folder); }
    const std::wstring& targetFolder() const { return targetFolder_; }

    // Asks "%s exists" while the current name is taken in the target folder; Rename takes the
    // typed name (asked again when that is taken or unusable too), Rewrite lets the write replace it.
    Step resolveTarget();
    // Asks the text with Cancel and Skip; Write never comes back.
    Step askCancelOrSkip(const std::wstring& text);
    // The same for "<text>\n<code's text>".
    Step askCancelOrSkip(const std::wstring& text, int32_t code);
    // Writes the tree as a set without results under the current name in the target folder.
    int32_t writeSet(ProjectAnalyser& project);
    // How long the progress dialog shows the last step before a copy ends.
    static constexpr std::chrono::milliseconds copyEndPause { 1000 };

private:
    mutable std::mutex nameLock_;
    std::wstring currentName_;
    std::wstring targetFolder_;
};

// Writes the tree as folder/name without results: first under a temporary name, then it takes the
// place of an existing folder of that name, so a failure never leaves the target without a set.
int32_t writeSetProject(ProjectAnalyser& project, const std::wstring& folder, const std::wstring& name);

} // namespace k6200
