/*
 * Builds a five-column report ListView and appends rows to it through the ANSI messages. Each row
 * is one insert for the name and one further message for the image in the bitmap column, which
 * refers to the single picture put in the image list at construction. If the window cannot be
 * made, the constructor stops early and the object tests false.
 */
#include "ReportListView.h"

#include <commctrl.h>

namespace bench {
namespace {

constexpr int kBitmapColumn = 1;
constexpr int kColumns = 5;

// A 16 x 16 image, as the multi-list's bitmap cells show.
HIMAGELIST MakeImages() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    const HDC screen = ::GetDC(nullptr);
    fw::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, 16, 16));
    ::ReleaseDC(nullptr, screen);
    // ImageList_Add copies the pixels, so the bitmap can be freed on return.
    if (images && bitmap) ImageList_Add(images, bitmap.get(), nullptr);
    return images;
}

}  // namespace

ReportListView::ReportListView(HWND parent, const RECT& where) {
    m_list = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, where.left,
                               where.top, where.right - where.left, where.bottom - where.top, parent, nullptr,
                               ::GetModuleHandleA(nullptr), nullptr);
    if (!m_list) return;
    // LVS_EX_SUBITEMIMAGES is what lets a column other than the first show an image.
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    ListView_SetImageList(m_list, MakeImages(), LVSIL_SMALL);  // the ListView destroys it
    const char* titles[kColumns] = {"Object", "Bitmap", "Check", "Coordinate", "Static"};
    // Integer division: a 480 pixel wide view gives five columns of 96.
    const int width = (where.right - where.left) / kColumns;
    for (int c = 0; c < kColumns; ++c) {
        LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH};
        column.cx = width;
        column.pszText = const_cast<char*>(titles[c]);
        ::SendMessageA(m_list, LVM_INSERTCOLUMNA, WPARAM(c), LPARAM(&column));
    }
}

bool ReportListView::Append(const std::string& name) {
    // pszText is a non-const pointer, so the item gets a copy of the name.
    std::string text = name;
    LVITEMA item{LVIF_TEXT};
    // Rows count from 0, so the present count is the index just past the last row.
    item.iItem = int(Count());
    item.pszText = text.data();
    const int row = int(::SendMessageA(m_list, LVM_INSERTITEMA, 0, LPARAM(&item)));
    if (row < 0) return false;
    // The bitmap cell; the check box is the row's; the coordinate and static cells are empty text.
    LVITEMA bitmap{LVIF_IMAGE};
    bitmap.iItem = row;
    bitmap.iSubItem = kBitmapColumn;
    bitmap.iImage = 0;
    // A false result here still leaves the new row in place, without its image.
    return ::SendMessageA(m_list, LVM_SETITEMA, 0, LPARAM(&bitmap)) != FALSE;
}

long ReportListView::Count() const { return long(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0)); }

}  // namespace bench
