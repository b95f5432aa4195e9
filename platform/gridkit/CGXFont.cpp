/*
 * Merges font attributes one by one, to override or to fill gaps; an unset source attribute leaves
 * the target as it is.
 */
#include "gridkit/CGXFont.h"

namespace {
template <typename T>
void Merge(std::optional<T>& to, const std::optional<T>& from, bool overrideSet) {
    if (from && (overrideSet || !to)) to = from;
}
}  // namespace

void CGXFont::ChangeFont(const CGXFont& other, bool overrideSet) {
    Merge(m_face, other.m_face, overrideSet);
    Merge(m_size, other.m_size, overrideSet);
    Merge(m_bold, other.m_bold, overrideSet);
    Merge(m_italic, other.m_italic, overrideSet);
}
