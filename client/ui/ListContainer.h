#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <cassert>
#include <vector>

namespace client {

// The rule of every list container: its first child is a fixed element placed in the scene (a
// header, an empty-list note) and the rows are the children from the second on. Searches,
// updates and removals here start at the second child, so the fixed element is never
// compared, changed or removed. Frame loop only.
struct ListContainer {
    template <class T> struct Found {
        T* row;
        // True when the row is a new copy: set all its fields, then show it.
        bool added;
    };

    static int RowCount(const engine::GameObject* list);
    // The rows' T components in order (rows without one are left out); a snapshot, so the
    // caller may remove rows while going through it.
    template <class T> static std::vector<T*> Rows(const engine::GameObject* list);
    // The first row whose T satisfies `match`, or nullptr.
    template <class T, class Match> static T* Find(const engine::GameObject* list, Match&& match);
    // The row whose T satisfies `match`, or else a new inactive copy of `row` at the end of the
    // list: what a rebuild keyed by table name, club id or user name needs.
    template <class T, class Match>
    static Found<T> FindOrAdd(engine::GameObject* list, const engine::Template<T>& row,
                              Match&& match);
    // Takes the row out of the list at once (it is destroyed at the end of the frame); the
    // fixed element and objects of other parents are refused with an error.
    static void Remove(engine::GameObject* list, engine::GameObject* row);
    // Removes every row at once; the fixed element stays, even when no row was there.
    static void Clear(engine::GameObject* list);
};

template <class T> std::vector<T*> ListContainer::Rows(const engine::GameObject* list) {
    std::vector<T*> rows;
    for (int i = 1; i < list->childCount(); ++i)
        if (T* row = list->GetChild(i)->GetComponent<T>())
            rows.push_back(row);
    return rows;
}

template <class T, class Match>
T* ListContainer::Find(const engine::GameObject* list, Match&& match) {
    for (int i = 1; i < list->childCount(); ++i)
        if (T* row = list->GetChild(i)->GetComponent<T>(); row != nullptr && match(*row))
            return row;
    return nullptr;
}

template <class T, class Match>
ListContainer::Found<T> ListContainer::FindOrAdd(engine::GameObject* list,
                                                 const engine::Template<T>& row, Match&& match) {
    assert(list->childCount() > 0 && "a list container starts with its fixed element");
    if (T* found = Find<T>(list, match))
        return {found, false};
    return {row.Instantiate(list), true};
}

} // namespace client
