#pragma once
// The one place where the layers that are called from below are connected: the engine
// interface makes its runs' engines through the engine library, and the engine reaches its CSS
// checker through the CSS library. Every program that runs jobs calls this once at start-up.
void installEngineLayers();
