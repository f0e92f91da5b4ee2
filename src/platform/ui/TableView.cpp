/*
 * Shows a long list with cells for just the rows in sight. computeRows turns the source's row
 * count and the delegate's heights into row tops; layoutCells searches these for the visible
 * range, pools the cells that left it and asks the source for the missing ones. Scrolling,
 * reloading, layout and insertion all end in layoutCells, so the row tops must be up to date
 * before it runs. The selection is kept by the table as a row number and copied to a cell when
 * that row gets one.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Painter.h"

#include <algorithm>

namespace tavix::platform::ui {

TableViewCell::TableViewCell(std::string reuseIdentifier) : reuseIdentifier_(std::move(reuseIdentifier)) {
    content_ = make<View>();
    // The content view takes no touches, leaving them to the cell's own handlers.
    content_->setUserInteractionEnabled(false);
    addSubview(content_);
}

void TableViewCell::layoutSubviews() {
    Size s = bounds().size;
    content_->setFrame({0, 0, s.width, s.height});
    if (label_) label_->setFrame({10, 0, std::max(0.0f, s.width - 20), s.height});
}

void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
    // A cell can be pooled while insertRows is still fading it in, and would otherwise come back
    // partly transparent.
    setAlpha(1);
}

void TableViewCell::touchesBegan(const ViewTouch&) { highlighted_ = true; }

void TableViewCell::touchesEnded(const ViewTouch& touch) {
    highlighted_ = false;
    // Only a release within the cell counts as a tap; sliding off first just ends the highlight.
    if (!bounds().contains(convertFromWindow(touch.location))) return;
    // The cell holds no pointer to its table and finds it by climbing the superviews.
    for (View* v = superview(); v; v = v->superview())
        if (auto* table = dynamic_cast<TableView*>(v)) {
            table->cellTapped(*this);
            return;
        }
}

void TableViewCell::touchesCancelled(const ViewTouch&) { highlighted_ = false; }

void TableViewCell::drawContent(Painter& painter) {
    if ((selected_ || highlighted_) && style_ != SelectionStyle::None) {
        Color4B c = style_ == SelectionStyle::Blue ? Color4B{5, 140, 245, 255} : Color4B{200, 200, 200, 255};
        painter.fillRect(bounds(), c);
    }
    if (separator_) painter.fillRect({0, bounds().size.height - 1, bounds().size.width, 1}, {224, 224, 224, 255});
}

// Bouncing is forced on so that a list shorter than the table can still be pulled.
TableView::TableView(const Rect& frame) : ScrollView(frame) { setAlwaysBounceVertical(true); }

// One object serves both roles, so this also replaces a delegate given to setDelegate before.
void TableView::setTableDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    setDelegate(delegate);
}

// Heights of 44, 60 and 44 give tops 0, 44 and 104 and a content height of 148. The tops never
// decrease, which the binary searches rely on. A missing source or a negative count gives an empty
// table.
void TableView::computeRows() {
    auto* source = source_.get();
    int n = source ? std::max(0, source->numberOfRows(*this)) : 0;
    rowTops_.assign(std::size_t(n), 0);
    rowHeights_.assign(std::size_t(n), rowHeight_);
    float y = 0;
    for (int i = 0; i < n; ++i) {
        float h = rowHeight_;
        if (auto* d = tableDelegate_.get()) {
            float asked = d->heightForRow(*this, i);
            // Zero is a valid height; only a negative answer falls back to the table's own.
            if (asked >= 0) h = asked;
        }
        rowTops_[std::size_t(i)] = y;
        rowHeights_[std::size_t(i)] = h;
        y += h;
    }
    setContentSize({bounds().size.width, y});
}

void TableView::pool(std::shared_ptr<TableViewCell> cell) {
    cell->removeFromSuperview();
    // Marks the cell as showing no row, so cellTapped ignores a tap that still reaches it.
    cell->row_ = -1;
    pool_[cell->reuseIdentifier()].push_back(std::move(cell));
}

void TableView::reloadData() {
    // Pooled before the source is asked again, so the same cells can serve the new rows.
    for (auto& [row, cell] : visible_) pool(cell);
    visible_.clear();
    selected_.reset();
    computeRows();
    Point max = maximumOffset();
    // A shorter list may leave the offset past its new end. This needs the content size that
    // computeRows has just set.
    if (contentOffset().y > max.y) setContentOffset({contentOffset().x, std::max(0.0f, max.y)});
    // Still needed after the move above, because an unchanged offset triggers no layout.
    layoutCells();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

Rect TableView::rectForRow(int row) const {
    if (row < 0 || row >= numberOfRows()) return {};
    return {0, rowTops_[std::size_t(row)], bounds().size.width, rowHeights_[std::size_t(row)]};
}

TableViewCell* TableView::cellForRow(int row) const {
    auto it = visible_.find(row);
    return it == visible_.end() ? nullptr : it->second.get();
}

void TableView::layoutCells() {
    // Work done below can lead back here, for instance through the source; a nested pass would
    // change visible_ while this one walks it.
    if (laying_) return;
    laying_ = true;
    float top = contentOffset().y;
    float bottom = top + bounds().size.height;
    int first = 0, last = -1;
    if (!rowTops_.empty()) {
        // The last row starting at or above the top edge: with tops 0, 44, 88 and 132 and the edge
        // at 50, this is row 1. Pulled above the content the search gives -1, raised to 0 on the
        // next line.
        first = int(std::upper_bound(rowTops_.begin(), rowTops_.end(), top) - rowTops_.begin()) - 1;
        first = std::max(first, 0);
        // The last row starting before the bottom edge; with the edge at 132 it is row 2, as a row
        // starting exactly there shows nothing yet.
        last = int(std::lower_bound(rowTops_.begin(), rowTops_.end(), bottom) - rowTops_.begin()) - 1;
        last = std::min(last, numberOfRows() - 1);
    }
    // Cells out of range go to the pool first, so the loop below can hand them straight to rows
    // coming into sight.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last) {
            pool(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    auto* source = source_.get();
    for (int row = first; source && row <= last; ++row) {
        if (visible_.count(row)) continue;
        auto cell = source->cellForRow(*this, row);
        // A row without a cell stays empty and is asked for again at the next layout.
        if (!cell) continue;
        cell->row_ = row;
        cell->setFrame(rectForRow(row));
        cell->setSelected(selected_ == row);
        insertSubview(cell, 0);
        visible_[row] = cell;
    }
    laying_ = false;
}

void TableView::didScroll() {
    // The cells come first, so a delegate told of the scroll finds those of the new offset in
    // place.
    layoutCells();
    ScrollView::didScroll();
}

void TableView::layoutSubviews() {
    computeRows();
    // Width or heights may have changed, and cells already shown are skipped by layoutCells, so
    // they get their frames here.
    for (auto& [row, cell] : visible_) cell->setFrame(rectForRow(row));
    layoutCells();
}

void TableView::insertRows(std::vector<int> rows, bool animated, RowAnimation animation) {
    // The row numbers are positions after the insertion. Sorting and removing duplicates lets the
    // loops below count each once and in order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Where each shown row goes: down by the new rows at or above it.
    std::map<int, std::shared_ptr<TableViewCell>> moved;
    for (auto& [row, cell] : visible_) {
        int shift = 0, r = row;
        // With rows 2 and 4 inserted, old row 3 first passes 2 and becomes 4, then passes 4 and
        // becomes 5.
        for (int inserted : rows)
            if (inserted <= r + shift) ++shift;
        moved[row + shift] = cell;
    }
    if (selected_) {
        int shift = 0;
        for (int inserted : rows)
            if (inserted <= *selected_ + shift) ++shift;
        selected_ = *selected_ + shift;
    }
    // The frames are taken before the new layout, as the starting points of the slides.
    std::map<int, Rect> before;
    for (auto& [row, cell] : moved) before[row] = cell->frame();
    // The cells must carry their new numbers before layoutCells runs, or it would match old rows
    // against the source's new ones.
    visible_ = std::move(moved);
    computeRows();
    for (auto& [row, cell] : visible_) cell->row_ = row;
    // Cells pushed out of sight go to the pool here, so they vanish without sliding.
    layoutCells();
    for (auto& entry : visible_) {
        const int row = entry.first;
        auto& cell = entry.second;
        Rect target = rectForRow(row);
        bool isNew = std::find(rows.begin(), rows.end(), row) != rows.end();
        auto it = before.find(row);
        if (!animated) {
            cell->setFrame(target);
            continue;
        }
        if (isNew && animation == RowAnimation::Left) {
            cell->setFrame({target.origin.x - target.size.width, target.origin.y, target.size.width, target.size.height});
            animate(0.3, [&] { cell->setFrame(target); });
        } else if (isNew) {
            cell->setFrame(target);
            cell->setAlpha(0);
            animate(0.3, [&] { cell->setAlpha(1); });
        } else if (it != before.end()) {
            // Put back where it stood, so that the animation carries it to its new place. An old
            // row that only now came into sight has no earlier frame and simply appears.
            cell->setFrame(it->second);
            animate(0.3, [&] { cell->setFrame(target); });
        }
    }
}

void TableView::scrollToRow(int row, ScrollPosition position, bool animated) {
    if (row < 0 || row >= numberOfRows()) return;
    const Rect rect = rectForRow(row);
    const float height = bounds().size.height;
    float y = rect.origin.y;
    // In a table 400 high, a row of 44 at 880 gives 702 for the middle and 524 for the bottom; the
    // clamp then keeps rows near either end within the content.
    if (position == ScrollPosition::Middle) y -= (height - rect.size.height) / 2;
    if (position == ScrollPosition::Bottom) y -= height - rect.size.height;
    y = std::clamp(y, 0.0f, std::max(0.0f, maximumOffset().y));
    setContentOffset({contentOffset().x, y}, animated);
}

// One row at most is selected, so the old one is cleared first. The delegate is not told; only a
// tap does that. A row out of sight gets its mark when layoutCells gives it a cell.
void TableView::selectRow(int row, bool scrollToIt) {
    if (row < 0 || row >= numberOfRows()) return;
    if (selected_) deselectRow(*selected_);
    selected_ = row;
    if (auto* cell = cellForRow(row)) cell->setSelected(true);
    if (scrollToIt) scrollRectToVisible(rectForRow(row), false);
}

void TableView::deselectRow(int row) {
    if (auto* cell = cellForRow(row)) cell->setSelected(false);
    if (selected_ == row) selected_.reset();
}

void TableView::cellTapped(TableViewCell& cell) {
    if (cell.row_ < 0) return;
    // Copied because the delegate may reload the table, which resets the cell's own number.
    int row = cell.row_;
    selectRow(row, false);
    // Holds a shared reference, if the table has a shared owner, so that a delegate dropping the
    // table does not destroy it during the call.
    auto keep = weak_from_this().lock();
    if (auto* d = tableDelegate_.get()) d->didSelectRow(*this, row);
}

// The part of this class's interface that only the tests use.

Label& TableViewCell::textLabel() {
    if (!label_) {
        label_ = make<Label>();
        label_->setFont(Font{"Windsor", 17});
        content_->addSubview(label_);
        // Called directly so that a newly made label has its frame at once.
        layoutSubviews();
    }
    return *label_;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> cells;
    // The map is sorted by row, so the cells come from top to bottom.
    for (auto& [row, cell] : visible_) cells.push_back(cell.get());
    return cells;
}

// The rest of this class's interface, which the game does not use.

TableView::TableView() { setAlwaysBounceVertical(true); }

// With two rows of 44, y 50 gives row 1, while 90 lies past the end and -5 above the start, so
// both give nothing. Where a row of zero height shares its top with the next, the search picks the
// later one.
std::optional<int> TableView::rowAtPoint(Point p) const {
    auto it = std::upper_bound(rowTops_.begin(), rowTops_.end(), p.y);
    if (it == rowTops_.begin()) return std::nullopt;
    int row = int(it - rowTops_.begin()) - 1;
    if (p.y >= rowTops_[std::size_t(row)] + rowHeights_[std::size_t(row)]) return std::nullopt;
    return row;
}

std::size_t TableView::pooledCellCount() const {
    std::size_t n = 0;
    for (auto& [id, cells] : pool_) n += cells.size();
    return n;
}

}  // namespace tavix::platform::ui
