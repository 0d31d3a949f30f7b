#pragma once
// A document found inside another one (an iframe's srcdoc, a data: URL holding a document or a
// style sheet): its text with its places in the parent document and what the run of it needs.
// The parent's engine keeps the records in order and validates them after its token loop.
#include <cstdint>
#include <memory>

#include "core/ErrorStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class JobClass;
class ValEngine;

class NestedDocument {
public:
    explicit NestedDocument(ValEngine *parentEngine = nullptr) : engine(parentEngine) {}
    NestedDocument(const NestedDocument &) = delete;
    NestedDocument &operator=(const NestedDocument &) = delete;

    // Copies the text and its places into the record.
    void setText(const StrStoreEx &source);
    // Moves them in; the source is left empty.
    void takeText(StrStoreEx &source);

    // Where the text came from, such as "<iframe> document"; the records of a page share an
    // equal title, as a page of many frames would keep one block per frame.
    std::shared_ptr<const StrStore> description;
    const wchar_t *title() const { return description ? description->getString() : L""; }
    // The title, shared with the record before when that has the same.
    void setTitle(const StrStore &title, const NestedDocument *previous);
    int32_t jobType = 6;  // 6 an HTML document, 10 a style sheet
    // In the record, not a block of its own: a page keeps every queued record until its token
    // loop ends.
    StrStoreEx text{0, 0, 0};
    ValEngine *engine = nullptr;  // the engine of the run that found the text; not owned
    std::unique_ptr<ErrorStore> errors;
    int64_t nestedJobs = 0;

    // Counts one nested job on the record of the top-level document this one belongs to.
    void addJobCount();
};

// The sum of the records' counts of nested jobs; 0 for no list.
int64_t countNestedJobs(const PointerArrayManagerT<NestedDocument> *records);

// Runs the record's text as a job of its own with the parent run's configuration and moves its
// messages into the parent's message store at the places the text stands; failures are kept
// in the record's errors by number.
void validateNestedDocument(NestedDocument &record);

// The level of nesting a job runs at: 0 for a top-level job, 1 for the child of one, and so on.
int nestingLevel(const JobClass *job);
// How deep documents may nest; a document below this level is not run.
constexpr int kMaximumNestingLevel = 16;
