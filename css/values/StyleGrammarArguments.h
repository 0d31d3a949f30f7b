#pragma once
// Values that are no ordinary property values: the string of the @property "syntax" descriptor.
// (A custom property's value is <declaration-value>, matched in the vendor-property checks.)
class StyleObject;
struct StyleValueToken;

// The quoted token (of the declaration) holds a valid syntax: "*", or components separated by
// "|", each a data type name in angle brackets or a custom identifier, with an optional "+" or
// "#". An unknown data type name is reported and taken while reporting; quietly it fails.
bool checkSyntaxDescriptor(StyleObject &declaration, const StyleValueToken &token);
