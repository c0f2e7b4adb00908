#pragma once

// The console's pages reach the support-mail wizard through their registration point: the
// program fills it with the wizard, attachments only, before it makes the application.
void EnregistrerLancementCourrierAssistance();
