/*
 * Plays the engine for code that asks its questions through the engine hook. Each request is
 * answered from the public fields of the installed fake, by the return value or through the
 * request's text or variables, and some requests are also recorded there for the test to check.
 */
#include "FakeEngine.h"

#include "api/MessageClass.h"

int64_t FakeEngine::answer(EngineRequest &request)
{
    FakeEngine *f = current;
    // A job handle may be 0, so "none" has to be -1 for that question.
    if (!f || request.engine != f->engine())
        return request.question == EngineQuestion::jobHandle ? -1 : 0;
    switch (request.question) {
    case EngineQuestion::eventVariables: request.variables = &f->variables; return 0;
    case EngineQuestion::findAddingFunction: f->findAddingCalls++; return f->addingFunction;
    case EngineQuestion::hasMessageIdPrograms: return f->idPrograms.empty() ? 0 : 1;
    case EngineQuestion::findMessageIdProgram: {
        auto it = f->idPrograms.find(request.number);
        // -1 means no program for this id.
        return it == f->idPrograms.end() ? -1 : it->second;
    }
    case EngineQuestion::runMessageIdProgram:
    case EngineQuestion::runAddingFunction:
        // The first argument tells the test's function which of the two kinds is being run.
        if (f->program)
            f->program(request.question == EngineQuestion::runAddingFunction, request.number, *request.variables);
        return 0;
    case EngineQuestion::optionValue: {
        auto it = f->options.find(request.number);
        return it == f->options.end() ? 0 : it->second;
    }
    case EngineQuestion::runFlags: return f->runFlags;
    case EngineQuestion::cssErrorCounted:
        f->cssErrors.push_back(request.message->getText().getString());
        if (f->onCssError)
            f->onCssError(request.message);
        return 0;
    case EngineQuestion::hasMessageAddedProgram: return f->messageAddedProgram;
    case EngineQuestion::messageAdded: f->added.push_back(request.message->getText().getString()); return 0;
    case EngineQuestion::categoryName: {
        auto it = f->categoryNames.find(request.number);
        request.text->setString(it == f->categoryNames.end() ? L"" : it->second.c_str());
        return 0;
    }
    case EngineQuestion::jobHandle: return f->jobHandle;
    case EngineQuestion::jobFileName: request.text->setString(f->fileName.c_str()); return 0;
    case EngineQuestion::jobSourceLine:
        // The sign is checked before the cast, which would turn -1 into a huge index. The text is
        // set only when the answer is 1.
        if (request.number < 0 || static_cast<size_t>(request.number) >= f->lines.size())
            return 0;
        request.text->setString(f->lines[static_cast<size_t>(request.number)].c_str());
        return 1;
    }
    return 0;
}
