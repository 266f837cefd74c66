#include "service/JobState.h"

JobState::JobState() = default;

JobState::~JobState() = default;
