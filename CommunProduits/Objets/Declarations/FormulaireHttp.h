#pragma once

#include "CommunProduits/Base/String.h"

// A value of an HTML form body (application/x-www-form-urlencoded): UTF-8; ASCII letters, digits
// and "*-._" kept; a blank is "+"; every other byte "%XX" in upper case.
String EncoderValeurFormulaire(StringView ATexte);
