#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

/// The records of one table by id, enumerated in the order of their rows in the file.
/// The table owns its records; pointers to them stay valid until the record is removed or the
/// table is cleared. A const table hands out const records only.
template <class T>
class DataTable {
public:
    /// The record with this id, or none.
    T* get(int id) {
        auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second;
    }
    const T* get(int id) const {
        auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second;
    }
    bool has(int id) const { return byId_.count(id) != 0; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    /// The record at this position in file order (`index` < `size()`).
    T& at(std::size_t index) { return *rows_.at(index); }
    const T& at(std::size_t index) const { return *rows_.at(index); }

    /// Appends a record under `id`; false (and the record is dropped) when the id is taken.
    bool add(int id, std::unique_ptr<T> record) {
        if (has(id))
            return false;
        byId_[id] = record.get();
        rows_.push_back(std::move(record));
        return true;
    }
    /// Removes the record with this id, if any; the others keep their order.
    void remove(int id) {
        auto found = byId_.find(id);
        if (found == byId_.end())
            return;
        T* record = found->second;
        byId_.erase(found);
        for (auto it = rows_.begin(); it != rows_.end(); ++it) {
            if (it->get() == record) {
                rows_.erase(it);
                return;
            }
        }
    }
    void clear() {
        byId_.clear();
        rows_.clear();
    }

    /// Iterates the records (as `E&`: `T&`, or `const T&` through a const table) in file order.
    template <class E>
    class Iterator {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iterator(Inner at) : at_(at) {}
        E& operator*() const { return **at_; }
        E* operator->() const { return at_->get(); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        Inner at_;
    };
    using iterator = Iterator<T>;
    using const_iterator = Iterator<const T>;
    iterator begin() { return iterator(rows_.cbegin()); }
    iterator end() { return iterator(rows_.cend()); }
    const_iterator begin() const { return const_iterator(rows_.cbegin()); }
    const_iterator end() const { return const_iterator(rows_.cend()); }

private:
    std::vector<std::unique_ptr<T>> rows_;
    std::unordered_map<int, T*> byId_;
};
