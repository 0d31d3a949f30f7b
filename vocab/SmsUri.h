#pragma once
// sms: URIs: comma-separated telephone-subscriber recipients, optionally followed by '?' and
// '&'-separated fields such as body=. Without a problems store the functions only answer; with
// one they add readable texts (joined with "; ").
class ErrorStore;

bool checkSmsUri(const wchar_t *text, ErrorStore *problems);

// Each moves the cursor over what it accepts.
bool checkSmsRecipients(const wchar_t *&cursor, ErrorStore *problems);
bool checkSmsRecipient(const wchar_t *&cursor, ErrorStore *problems);
bool checkTelephoneSubscriber(const wchar_t *&cursor, ErrorStore *problems);
bool checkSmsFields(const wchar_t *&cursor, ErrorStore *problems);
