// Makes DBFEXPORT and TRANSFERDBF openable through openWindow().
#pragma once

namespace ovaft::interchange {

void registerInterchangeWindows();

}  // namespace ovaft::interchange
