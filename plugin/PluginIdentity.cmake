# Who the plug-ins say they are. JUCE's wrappers read these through the plug-in target.
set(ZENTHA_PRODUCT_NAME "Zentha")
set(ZENTHA_COMPANY_NAME "Tavren Audio")
set(ZENTHA_COMPANY_WEBSITE "")
set(ZENTHA_BUNDLE_ID "com.tavrenaudio.zentha")
set(ZENTHA_MANUFACTURER_CODE "Tavr")
set(ZENTHA_PLUGIN_CODE "Znth")
set(ZENTHA_VERSION "1.0.8")
set(ZENTHA_VST3_CATEGORIES "Instrument")
