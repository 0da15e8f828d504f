// RegisterAssistantClasses: publishes the setup assistant to a class registry.
#pragma once

class TClassRegistry;

void RegisterAssistantClasses(TClassRegistry& Registry);
