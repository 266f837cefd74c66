#include "ui/utility/postinstall/CDConfirmation.h"

BEGIN_MESSAGE_MAP(CDConfirmation, CMediaPrompt)
ON_COMMAND(6036, OnContinueButton)
END_MESSAGE_MAP()
