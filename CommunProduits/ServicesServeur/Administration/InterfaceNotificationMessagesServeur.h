#pragma once

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// A message for the connected consoles.
KZ_INTERFACE_INVOCABLE(INotificationMessagesServeur, "{757DC463-0148-4955-9BF3-E6E829CC350D}",
                       IInterface,
                       (SurAjoutMessage, void, (Const, String, AMessage), (Const, String, ATitre),
                        (Valeur, bool, AFormatHTML)));
