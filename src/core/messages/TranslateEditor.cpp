/*
 * Copies between the shared words and the field texts, index by index in kTranslateFields order;
 * Accept then raises "No BirthDays".
 */
#include "core/messages/TranslateEditor.h"

namespace natalium {

void TranslateEditor::Open()
{
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i)
        fields[i] = words_[kTranslateFields[i].word];
}

void TranslateEditor::Accept()
{
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i)
        words_[kTranslateFields[i].word] = fields[i];
    words_.RaiseNoBirthDays();
}

} // namespace natalium
