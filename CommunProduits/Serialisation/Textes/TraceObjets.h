#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/Objet.h"

// The text of any serialisable object in its trace form (TFSPourTrace): indented text lines
// (UTF-8, no header, two spaces per level) or XML. When writing raises an Exception, the text is
// that exception's message: a trace never fails with one.
String TexteTraceObjetInterface(IInterface* AInstance);
String TexteTraceObjet(TObject* AObjet);
String XmlTraceObjetInterface(IInterface* AInstance);
String XmlTraceObjet(TObject* AObjet);
