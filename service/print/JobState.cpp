#include "service/print/JobState.h"

JobState::JobState() = default;

JobState::~JobState() = default;
