// Shape chains of monster types: shape changers, seasonal and terrain forms
// and growing monsters all lead back to one base form.
#pragma once

int basemonster(int mnr);
int shapeforland(int mnr, int lnr);
int monfitsland(int mnr, int lnr);
int sameshapechain(int a, int b);
