#pragma once
// The grammars of white-space, white-space-collapse, word-break, word-spacing, the wrap-*
// properties, writing-mode, x and y, zoom and the voice-* properties. Each follows the
// primitives' contract: on success the tokens stay consumed; on failure the cursor is back
// where it was. Notes only while reporting, unless a grammar says otherwise.
class StyleObject;

bool checkWhiteSpace(StyleObject &object);
bool checkWordBreak(StyleObject &object);
bool checkWordSpacing(StyleObject &object);
bool checkWrapMargin(StyleObject &object);
bool checkWritingMode(StyleObject &object);
bool checkZoom(StyleObject &object);
bool checkVoiceBalance(StyleObject &object);
bool checkVoiceFamily(StyleObject &object);
bool checkVoicePitch(StyleObject &object);
bool checkVoiceVolume(StyleObject &object);
