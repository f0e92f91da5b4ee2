#pragma once
// A vertical list of rows from a data source. Only the rows in sight have cells; a cell that
// scrolls out goes to a pool by its reuse identifier, and the data source takes it back with
// dequeueReusableCell instead of building a new one. Tapping a row selects it.

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform::ui {

class TableView;

enum class SelectionStyle { None, Blue, Gray };
// How inserted rows appear: fading in where they stand, or sliding in from the left edge.
enum class RowAnimation { Fade, Left };
// Where a row stands after scrollToRow: at the top of the table, in its middle, at its bottom.
enum class ScrollPosition { Top, Middle, Bottom };

class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View& contentView() { return *content_; }
    void setSelected(bool selected) { selected_ = selected; }
    void setSelectionStyle(SelectionStyle style) { style_ = style; }
    void setShowsSeparator(bool shown) { separator_ = shown; }  // the thin line under the row

    // Called before the data source gets the cell back from the pool.
    virtual void prepareForReuse();

    void touchesBegan(const ViewTouch& touch) override;
    void touchesEnded(const ViewTouch& touch) override;
    void touchesCancelled(const ViewTouch& touch) override;
    void drawContent(Painter& painter) override;

protected:
    void layoutSubviews() override;

private:
    friend class TableView;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> label_;
    bool selected_ = false;
    bool highlighted_ = false;
    SelectionStyle style_ = SelectionStyle::Blue;
    bool separator_ = true;
    int row_ = -1;

public:
    // The part of this class's interface that only the tests use.
    Label& textLabel();  // made on first use, filling the content view with a 10-point margin
    bool isSelected() const { return selected_; }
    int row() const { return row_; }  // the row it shows, -1 while pooled

    // The rest of this class's interface, which the game does not use.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
};

class TableViewDataSource : public virtual Trackable {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRows(TableView& table) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, int row) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual float heightForRow(TableView& table, int row) { return -1; }  // below 0: the table's rowHeight
    virtual void didSelectRow(TableView& table, int row) {}
};

class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    void setTableDelegate(TableViewDelegate* delegate);

    // Asks the data source again for everything and drops the selection.
    void reloadData();
    int numberOfRows() const { return int(rowTops_.size()); }
    // A pooled cell with that identifier (prepared for reuse), or null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    TableViewCell* cellForRow(int row) const;  // only rows in sight have one
    Rect rectForRow(int row) const;

    // The data source already holds the new rows; when animated the rows below slide down and
    // the new ones fade in, or slide in from the left.
    void insertRows(std::vector<int> rows, bool animated, RowAnimation animation = RowAnimation::Fade);
    // Scrolls so the row stands at the position asked for, as far as the content allows.
    void scrollToRow(int row, ScrollPosition position, bool animated);

    void selectRow(int row, bool scrollToIt);
    void deselectRow(int row);

protected:
    void didScroll() override;
    void layoutSubviews() override;

private:
    friend class TableViewCell;
    void cellTapped(TableViewCell& cell);
    void computeRows();
    void layoutCells();
    void pool(std::shared_ptr<TableViewCell> cell);

    WeakRef<TableViewDataSource> source_;
    WeakRef<TableViewDelegate> tableDelegate_;
    float rowHeight_ = 44;
    std::vector<float> rowTops_;
    std::vector<float> rowHeights_;
    std::map<int, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::optional<int> selected_;
    bool laying_ = false;

public:
    // The part of this class's interface that only the tests use.
    void setRowHeight(float height) { rowHeight_ = height; }
    std::vector<TableViewCell*> visibleCells() const;
    std::optional<int> selectedRow() const { return selected_; }

    // The rest of this class's interface, which the game does not use.
    TableView();
    float rowHeight() const { return rowHeight_; }
    std::optional<int> rowAtPoint(Point contentPoint) const;

    std::size_t pooledCellCount() const;
};

}  // namespace tavix::platform::ui
