#pragma once
// ID and map references and the unused-selector report (engine/refs).
#include "engine/ValEngine.h"

// Records an attribute that names IDs (split at blanks; href and hx-target by fragment).
void addIdReferenceAttribute(ValEngine &engine, const StrStore &name, const StrStore &value, const LocStore &location);
// The same for the attribute of the element named; false when that attribute at that place
// was recorded already.
bool addIdReferenceAttributeOnce(ValEngine &engine, const StrStore &element, const StrStore &name,
                                 const StrStore &value, const LocStore &location);
void addUsemapAttribute(ValEngine &engine, const StrStore &value, const LocStore &location);
void checkIdReferences(ValEngine &engine);
void checkMapReferences(ValEngine &engine);
void reportUnusedSelectors(ValEngine &engine);
// Check program 85 on the ID reference "p84_attindex" names.
void runIdReferenceCheckProgram(ValEngine &engine);
