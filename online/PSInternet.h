// The process-wide client of the maker's web service.
#pragma once

class PSInternet
{
};
