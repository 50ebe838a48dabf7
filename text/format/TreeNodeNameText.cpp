#include "text/format/TreeNodeNameText.h"

#include "core/project/TreeNode.h"
#include "core/util/AbsentValueText.h"
#include "core/util/CodePageText.h"
#include "text/format/ReturnedText.h"

void writeTreeNodeNameText(std::wstring& out, const k6200::TreeNode* node)
{
    // The name is stored with its code page as the second half of its name pair.
    out = node ? fromMultiByteText(node->nameText(), node->nameTag) : std::wstring(AbsentValueText);
}

std::wstring treeNodeNameText(const k6200::TreeNode* node)
{
    return returnedText(writeTreeNodeNameText, node);
}
