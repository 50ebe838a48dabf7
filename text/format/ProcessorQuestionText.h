#pragma once

#include <string>

struct ProcessorQuestion;

// The words of a job's question in the user's language.
std::wstring processorQuestionText(const ProcessorQuestion& question);
