// Which kinds of line the picture on the screen already shows.
#pragma once

extern bool FieldLinesShown;
extern bool EquipotentialsShown;
